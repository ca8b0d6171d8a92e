#include "game/core/FXManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/CORE.h"

namespace Tessarin::Main {

void FXManager::Awake() {
    CORE::FX = this;
    Build();
}

void FXManager::Build() {
    list.clear();
    bool clash = false;
    GetGameObject().Walk(
        [&](const engine::GameObject& go) {
            // Own flags, not activeInHierarchy: while this object is being activated
            // the flags of its children are not brought up to date yet.
            if (clash || !go.ActiveSelf()) return false;
            for (engine::FeedbackPlayer* player : go.GetComponents<engine::FeedbackPlayer>()) {
                if (list.emplace(go.Name(), player).second) continue;
                // The players after a clash stay unregistered; at least say which name it was.
                engine::Debug::LogError("FXManager: two feedback players are named \"{}\"; it and the players after it "
                                        "in the hierarchy are not registered",
                                        go.Name());
                clash = true;
                return false;
            }
            return true;
        },
        true);
}

const FXManager::Registry& FXManager::List() { return UpdateList(); }

const FXManager::Registry& FXManager::UpdateList() {
    if (!GetScene().IsRunning()) Build();
    return list;
}

engine::FeedbackPlayer& FXManager::Get(const std::string& name) {
    const Registry& registry = List();
    auto it = registry.find(name);
    if (it == registry.end()) throw std::out_of_range("FXManager: no feedback player named \"" + name + "\"");
    return *it->second;
}

}  // namespace Tessarin::Main
