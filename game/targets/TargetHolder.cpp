/*
 * Takes transforms out of the aiming lists by identity, erasing in place so that the order
 * deciding ties is kept.
 */
#include "game/targets/TargetHolder.h"

#include <algorithm>

namespace Tessarin {

void TargetHolder::RemoveFirst(std::vector<engine::Ref<engine::Transform>>& list, const engine::Transform& t) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &t; });
    if (it != list.end()) list.erase(it);
}

void TargetHolder::Forget(const engine::Transform& t) {
    RemoveFirst(targets, t);
    RemoveFirst(containers, t);
}

}  // namespace Tessarin
