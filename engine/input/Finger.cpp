/*
 * Keeps the listeners of a finger event and calls them in the order they were added, while letting
 * them add or remove listeners during the call. Removal only marks an entry; Compact() erases
 * marked entries and those whose component is gone, once no Invoke() is running.
 */
#include "engine/input/Finger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchInput.h"

namespace engine {

uint64_t FingerEvent::AddListener(std::function<void(const Finger&)> call, Component* scope) {
    Entry e;
    e.token = ++lastToken;
    e.call = std::move(call);
    if (scope) {
        e.scope.Reset(scope);
        e.scoped = true;
    }
    entries.push_back(std::move(e));
    return lastToken;
}

void FingerEvent::RemoveListener(uint64_t token) {
    for (auto& e : entries)
        if (!e.removed && e.token == token) e.removed = true;
    Compact();
}

void FingerEvent::RemoveAllListeners() {
    for (auto& e : entries) e.removed = true;
    Compact();
}

size_t FingerEvent::ListenerCount() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) {
        return !e.removed && (!e.scoped || e.scope);
    }));
}

namespace {
bool TouchAllowed(const Component& c) {
    const GameObject& go = c.GetGameObject();
    if (!go.ActiveInHierarchy()) return false;
    const TouchInput* t = go.GetComponent<TouchInput>();
    return !t || t->Enabled();
}
}  // namespace

void FingerEvent::Invoke(const Finger& finger) {
    ++depth;
    // Listeners added during this pass are first called by the next Invoke(). The list cannot
    // shrink meanwhile, so the indices below `n` stay valid.
    size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        if (entries[i].removed) continue;
        if (entries[i].scoped && (!entries[i].scope || !TouchAllowed(*entries[i].scope))) continue;
        auto call = entries[i].call;  // the list may change while it runs
        try {
            call(finger);
        } catch (const std::exception& e) {
            Debug::LogError("finger listener: {}", e.what());
        }
    }
    --depth;
    Compact();
}

void FingerEvent::Compact() {
    // An Invoke() further up the stack still walks the entries by index; erasing now would make it
    // skip some or run past the end.
    if (depth) return;
    std::erase_if(entries, [](const Entry& e) { return e.removed || (e.scoped && !e.scope); });
}

}  // namespace engine
