// Per-object parameter text: the JSON PrefabData records that level layouts carry
// for each placed object, read by every level object kind the game has
// (containers, enemies, cards, gates, speed pads) and by a layout entry.
#include <exception>
#include <type_traits>

#include "engine/content/Records.h"
#include "fuzz/FuzzSupport.h"
#include "game/cards/PickableCard.h"
#include "game/gates/MultiplierGate.h"
#include "game/leveldata/LevelObject.h"
#include "game/player/SpeedModifier.h"
#include "game/targets/ContainerController.h"
#include "game/targets/EnemyController.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

namespace {
template <class Record>
void Read(const std::string& text) {
    Record record;
    try {
        engine::Records::Overwrite(record, text);
    } catch (const engine::RecordError&) {
        return;  // refused with a message: what the game expects
    }
    // What was accepted must write back as text that reads again.
    Record again;
    engine::Records::Overwrite(again, engine::Records::Write(record));
    if constexpr (std::is_same_v<Record, Tessarin::Tools::LevelEditor::LevelObject>) {
        // What the loader asks of a placement before it makes the entry.
        record.RootTransfrom.Problem();
        record.ChildTransfrom.Problem();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = fuzz::Text(data, size);
    Read<Tessarin::ContainerController::PrefabData>(text);
    Read<Tessarin::EnemyController::PrefabData>(text);
    Read<Tessarin::PickableCard::PrefabData>(text);
    Read<Tessarin::Gameplay::Gate::MultiplierGate::PrefabData>(text);
    Read<Tessarin::SpeedModifier::PrefabData>(text);
    Read<Tessarin::Tools::LevelEditor::LevelObject>(text);
    return 0;
}
