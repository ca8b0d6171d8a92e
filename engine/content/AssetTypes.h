#pragma once
// Data asset types by name. A content file names its type:
//
//   { "type": "CardData", "fields": { "Tier": 2, "Icon": "Pictures/Power" } }
//
// and the class behind the name is registered once at start-up:
//
//   class CardData : public engine::Asset {
//   public:
//       int Tier = 0;
//       engine::AssetPtr<Picture> Icon;
//       ENGINE_FIELDS(CardData, Tier, Icon)
//   };
//   engine::AssetTypes::Register<CardData>();          // named "CardData"
//
// Files that are not JSON (pictures, sounds, fonts) get a loader by extension
// with RegisterFile(".png", loader).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/ContentReader.h"

namespace engine {

struct AssetType {
    std::string name;
    std::type_index type;
    // Makes the asset from its parsed file; problems go to the reader's report.
    std::function<std::shared_ptr<Asset>(const nlohmann::json& file, ContentReader& reader)> read;
};

class AssetTypes {
public:
    // T derives from Asset, is default-constructible and may declare ENGINE_FIELDS.
    template <class T>
    static void Register(std::string name = "") {
        static_assert(std::is_base_of_v<Asset, T>, "data asset types derive from engine::Asset");
        Add(AssetType{name.empty() ? TypeName(typeid(T)) : std::move(name), std::type_index(typeid(T)),
                      [](const nlohmann::json& file, ContentReader& reader) -> std::shared_ptr<Asset> {
                          auto asset = std::make_shared<T>();
                          reader.ReadDataFile(file, FieldsOf<T>(), asset.get());
                          CheckFieldsOf(*asset, reader);
                          return asset;
                      }});
    }
    // A later type of the same name replaces the earlier one.
    static void Add(AssetType type);
    static const AssetType* Find(const std::string& name);
    static const AssetType* Find(std::type_index type);
    // The registered name of an asset's type (its class name when unregistered).
    static std::string NameOf(const Asset& asset);

    // Loads a non-JSON file; returns null and sets `error` on failure.
    using FileLoader = std::function<std::shared_ptr<Asset>(const std::filesystem::path& file, std::string& error)>;
    static void RegisterFile(const std::string& extension, FileLoader loader);
    static const FileLoader* FindFile(const std::string& extension);
};

}  // namespace engine
