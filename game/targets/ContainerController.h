#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ShortList.h"
#include "engine/render/TextMesh.h"
#include "game/leveldata/ILevelObject.h"

namespace Tessarin {

// A pile of loose parts with a hit-point label. Every bomb hit knocks off a
// share of the parts in proportion to the damage, releases one floating tag
// per point of damage and lowers the hit points; at zero the container is gone
// and pays money. A container the player comes near sinks away unpaid.
class ContainerController : public engine::Component, public Tools::LevelEditor::ILevelObject {
public:
    // The per-placement parameters of a container in a level layout.
    struct PrefabData {
        float Health = 10;
        ENGINE_FIELDS(PrefabData, Health)
        // A container with no hit points could never be hit down.
        void CheckFields(engine::FieldCheck& check) { check.Above("Health", Health, 0.0f, 1.0f); }
    };

    // A small crate's eight parts stay in place; a big crate's spill to the heap.
    engine::ShortList<engine::Ref<engine::GameObject>, 8> containerParts;
    engine::Ref<engine::GameObject> tagPrefab;
    float currentHp = 0;
    int32_t totalPieceCount = 0;
    engine::Ref<engine::TextMesh> tagText;
    PrefabData Data;
    ENGINE_FIELDS(ContainerController, containerParts, tagPrefab, currentHp, totalPieceCount, tagText, Data)

    void Start() override;
    void Update() override;

    void TakeHit(float damage, engine::Vector3 pos);
    void Explode(engine::Vector3 pos);
    // Passed by the character without being destroyed: going down unpaid.
    bool IsSinking() const { return sinking; }

    std::string SaveParameters() override;
    void LoadParameters(const std::string& json) override;

    // ceil(damage / health × parts), 0 for a quotient that is not a finite number.
    static int PartsForDamage(float damage, float health, int totalParts);
    // The label's number format: 10, 7.5.
    static std::string FormatHp(float hp);

private:
    void HandleHit(float damage, engine::Vector3 pos);
    std::vector<engine::Ref<engine::GameObject>> SelectParts(int n) const;
    void KnockOff(engine::GameObject& part);
    void RemovePart(const engine::GameObject& part);
    // What destroying it pays, at the stored income.
    static int Worth();
    void Pay();
    void StartSinking();

    bool sinking = false;
};

}  // namespace Tessarin
