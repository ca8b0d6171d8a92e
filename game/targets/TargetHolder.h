#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tessarin {

// The scene-wide list of what bombs may aim at. Containers and enemies add
// themselves when they start and take themselves out when they die, sink or
// are destroyed; order of registration decides ties (the first entry wins).
class TargetHolder : public engine::Component {
public:
    static inline engine::Ref<TargetHolder> Instance;

    std::vector<engine::Ref<engine::Transform>> targets;
    std::vector<engine::Ref<engine::Transform>> containers;

    void Awake() override { Instance = this; }

    void AddToList(engine::Transform& transformToAdd) { targets.emplace_back(transformToAdd); }

    // Remove-first-occurrence on either list; no-op when absent.
    static void RemoveFirst(std::vector<engine::Ref<engine::Transform>>& list, const engine::Transform& t);
    // Both lists at once, as every leaving target does.
    void Forget(const engine::Transform& t);
};

}  // namespace Tessarin
