/*
 * Two process-wide maps stand behind the static functions: type name to the way of building that
 * asset from parsed JSON, and file extension to a loader for other formats. The first call to
 * reach them creates both and puts the template type in. The maps have no lock of their own.
 */
#include "engine/content/AssetTypes.h"

#include <map>

#include "engine/content/ObjectTemplate.h"

namespace engine {

namespace {
struct Registry {
    std::map<std::string, AssetType> byName;
    std::map<std::string, AssetTypes::FileLoader> byExtension;
};
Registry& TheRegistry() {
    static Registry r = [] {
        Registry reg;
        AssetType t = ObjectTemplate::Type();
        reg.byName.emplace(t.name, std::move(t));
        return reg;
    }();
    return r;
}
}  // namespace

void AssetTypes::Add(AssetType type) {
    auto& r = TheRegistry();
    // Copied first, so the key does not refer into the object the next line moves from.
    std::string name = type.name;
    r.byName.insert_or_assign(name, std::move(type));
}

const AssetType* AssetTypes::Find(const std::string& name) {
    auto& r = TheRegistry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &it->second;
}

// Scans in name order: a class registered as both "A" and "B" is found as "A".
const AssetType* AssetTypes::Find(std::type_index type) {
    for (auto& [name, t] : TheRegistry().byName)
        if (t.type == type) return &t;
    return nullptr;
}

std::string AssetTypes::NameOf(const Asset& asset) {
    std::type_index type(typeid(asset));
    if (const AssetType* t = Find(type)) return t->name;
    return TypeName(type);
}

void AssetTypes::RegisterFile(const std::string& extension, FileLoader loader) {
    TheRegistry().byExtension.insert_or_assign(extension, std::move(loader));
}

const AssetTypes::FileLoader* AssetTypes::FindFile(const std::string& extension) {
    auto& r = TheRegistry();
    auto it = r.byExtension.find(extension);
    return it == r.byExtension.end() ? nullptr : &it->second;
}

}  // namespace engine
