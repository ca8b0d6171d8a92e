// Remote configuration: any bytes as the remote_config.json file, then every read
// the game makes of it, typed values and the "*"-joined number lists included,
// and the first level played with them: the built-in player spends a fortune in
// the shop at the remote prices, and the level runs on the values it bought.
#include <stdexcept>
#include <string>

#include "engine/services/RemoteConfig.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/GameData.h"
#include "game/meta/UpgradeData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = fuzz::Scratch() / "remote_config.json";
    fuzz::WriteFile(file, data, size);
    engine::RemoteConfig::SetFile(file);
    for (const char* key : {"Debugger", "RemoteBoolExample"}) engine::RemoteConfig::GetBool(key, false);
    engine::RemoteConfig::GetString("RemoteStringExample", "Text from remote");
    try {
        Tessarin::Main::ParseStarList(engine::RemoteConfig::GetString("RemoteListExample", "1*2*3*3*4"));
    } catch (const std::invalid_argument&) {
        // A list that is not numbers is an error of the read that needs it.
    }
    // An upgrade's lists: a bad one gives way to the built-in table, never an error.
    static const auto upgrade = [] {
        Tessarin::Tools::UpgradeSystem::UpgradeData u;
        u.pricesRemoteKey = "FireRatePrices";
        u.valuesRemoteKey = "FireRateValues";
        u.defaultUpgradeData = {{500, 0.82f}, {800, 0.75f}, {1200, 0.68f}};
        return u;
    }();
    std::string problem;
    upgrade.PricesPerLevel(&problem);
    upgrade.ValuesPerLevel(&problem);
    // A file that gives every default plays as the shipped game does: nothing new to reach.
    if (engine::RemoteConfig::All().empty()) return 0;
    fuzz::PlayGameScene(100'000'000, 150);
    return 0;
}
