#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Tessarin {

// The finish zone: twelve rows of capsules, one every 10 units, harder row by row.
class FinishSlotMultiplier : public engine::Component {
public:
    static constexpr int RowCount = 12;
    static constexpr float RowSpacing = 10;

    static engine::Ref<FinishSlotMultiplier>& instance() { return current; }

    engine::Ref<engine::GameObject> finishSlotParentPrefab;
    ENGINE_FIELDS(FinishSlotMultiplier, finishSlotParentPrefab)

    void Awake() override { current = this; }
    void Start() override;

    // Hit points of the capsules of each row: 5, then +10, +20, +40, +60 per three rows.
    static std::array<int, RowCount> RowValues();

private:
    static inline engine::Ref<FinishSlotMultiplier> current;
};

}  // namespace Tessarin
