#pragma once
#include <memory>
#include <string>

#include "engine/core/Fields.h"

namespace engine {

// Shared data loaded from a content file (materials, card data, level layouts...).
// Assets are loaded once and shared; fields of type AssetPtr<T> refer to them by
// content path.
class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Path() const { return path; }
    void SetPath(std::string p) { path = std::move(p); }
    // Called once the asset's fields are read from its file, before anyone else
    // sees it (derived tables, validation). An exception thrown here fails the
    // load with its message.
    virtual void OnLoaded() {}

private:
    std::string path;
};

template <class T>
using AssetPtr = std::shared_ptr<T>;

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static void Remap(std::shared_ptr<T>&, const Remapper&) {}
    static void Read(std::shared_ptr<T>& v, const nlohmann::json& j, ReadContext& c) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        auto* target = &v;
        c.ReadAssetOf(
            j, std::type_index(typeid(T)), [](const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; },
            [target](std::shared_ptr<Asset> a) { *target = std::dynamic_pointer_cast<T>(a); });
    }
    static nlohmann::json Write(const std::shared_ptr<T>& v, WriteContext& c) { return c.WriteAsset(v.get()); }
};

}  // namespace engine
