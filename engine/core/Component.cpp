/*
 * Passes a component's enabling, routines and delayed calls on to its scene, and keeps the table
 * of component types that content loading looks up by name. The table stores pointers, so a
 * registered ComponentType must outlive it; those from TypeOf are statics.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Scene& Component::GetScene() const { return gameObject->GetScene(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    // Set before Refresh, which is handed the component in its new state.
    enabled = value;
    gameObject->GetScene().Refresh(*this);
}

RoutineId Component::StartRoutine(Routine routine) { return GetScene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { GetScene().StopRoutine(id); }
void Component::StopAllRoutines() { GetScene().StopRoutinesOf(*this); }
void Component::Invoke(std::function<void()> call, float seconds) {
    GetScene().AddInvoke(*this, std::move(call), seconds);
}
void Component::CancelInvoke() { GetScene().CancelInvokes(*this); }

std::string SimpleTypeName(const std::type_info& info) {
    int status = 0;
    // The demangled text is allocated with malloc, hence std::free; if demangling fails, the raw
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : info.name();
    // Drop template arguments' namespaces are kept; only the outer namespace goes.
    size_t angle = name.find('<');
    // Searching back from the first '<' leaves arguments alone: "a::Box<b::Item>" becomes
    // "Box<b::Item>".
    size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace {
struct Registry {
    std::map<std::string, const ComponentType*> byName;
    std::map<std::type_index, const ComponentType*> byType;
};
Registry& TheRegistry() {
    // Created on first use, so types can register during static initialisation in any order.
    static Registry r;
    return r;
}
}  // namespace

void ComponentRegistry::Add(const ComponentType& type) {
    auto& r = TheRegistry();
    auto it = r.byName.find(type.name);
    if (it != r.byName.end() && it->second->type != type.type)
        Debug::LogWarning("two component types share the name \"{}\"; the first one stays", type.name);
    // emplace keeps an existing entry, so registering a type twice changes nothing. A second type
    // with a taken name is still found by its type_index.
    r.byName.emplace(type.name, &type);
    r.byType.emplace(type.type, &type);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    auto& r = TheRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    // Sorted by name, without types whose name was already taken.
    for (auto& [name, t] : TheRegistry().byName) out.push_back(t);
    return out;
}

}  // namespace engine
