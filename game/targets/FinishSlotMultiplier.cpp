/*
 * Start builds the finish zone by placing copies of one row template along local z and giving each
 * the hit points that RowValues computes for its index.
 */
#include "game/targets/FinishSlotMultiplier.h"

#include "engine/core/Scene.h"
#include "game/targets/FinishSlot.h"

namespace Tessarin {

std::array<int, FinishSlotMultiplier::RowCount> FinishSlotMultiplier::RowValues() {
    std::array<int, RowCount> rows{};
    int value = 5;
    for (int i = 0; i < RowCount; ++i) {
        rows[static_cast<size_t>(i)] = value;
        // The step is chosen by the row just written, giving 5, 15, 25, 35, 55, 75, 95, 135, 175,
        // 215, 275, 335.
        value += i < 3 ? 10 : i < 6 ? 20 : i < 9 ? 40 : 60;
    }
    return rows;
}

void FinishSlotMultiplier::Start() {
    if (!finishSlotParentPrefab) throw engine::MissingReferenceError("finishSlotParentPrefab is not set");
    auto values = RowValues();
    for (int i = 0; i < RowCount; ++i) {
        auto& row = GetScene().Instantiate(*finishSlotParentPrefab, &GetTransform());
        row.GetTransform().SetLocalPosition({0, 0, RowSpacing * static_cast<float>(i)});
        auto* slot = row.GetComponent<FinishSlot>();
        if (!slot) throw engine::MissingReferenceError("the finish row template has no FinishSlot");
        slot->SetDefaultSystem(values[static_cast<size_t>(i)]);
    }
}

}  // namespace Tessarin
