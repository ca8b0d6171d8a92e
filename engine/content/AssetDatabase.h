#pragma once
// Content files under content/, loaded once and shared.
//
//   auto card = engine::Assets::Load<CardData>("Cards/Power");     // Cards/Power.json
//   if (!card) ShowError(engine::Assets::LastError());
//   GameObject* bomb = engine::Assets::Instantiate("Templates/Bomb", &parent);
//   engine::Assets::LoadScene("Scenes/Game", runtime.ActiveScene());
//
// A missing or broken file gives null (false for scenes), never a crash; the
// message, naming the file, the object, the component and the field, is kept
// in LastError(). See content/README.md for the file format.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/content/Asset.h"
#include "engine/content/AssetTypes.h"
#include "engine/content/ContentReader.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

class LoadReport;

class AssetDatabase {
public:
    AssetDatabase();
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    static AssetDatabase& Instance();

    // The asset at `path` (without ".json"), loading it on first use. Null with
    // `error` set when the file is missing, unsafe or broken.
    std::shared_ptr<Asset> Load(const std::string& path, std::string& error);
    std::shared_ptr<ObjectTemplate> LoadTemplate(const std::string& path, std::string& error);
    // Builds a scene file's objects into `scene`, then activates them root by
    // root so the lifecycle runs in hierarchy order. On error nothing is left.
    bool LoadScene(const std::string& path, Scene& scene, std::string& error);

    // Where parsed templates live; it never runs, so they never get a hook.
    Scene& Templates() { return templates; }
    bool IsLoaded(const std::string& path) const;
    size_t LoadedCount() const { return loaded.size(); }
    // Forgets one asset (a layout to be read afresh); holders keep their copy.
    void Unload(const std::string& path);
    // Forgets every asset and destroys every parsed template (tests, shutdown).
    void UnloadAll();

private:
    std::shared_ptr<Asset> LoadFile(const std::string& key, std::string& error);
    std::shared_ptr<Asset> ReadJsonAsset(const nlohmann::json& doc, LoadReport& report);

    Scene templates;  // declared first: cached templates go before their scene
    std::unordered_map<std::string, std::shared_ptr<Asset>> loaded;
    std::set<std::string> loading;
};

// The static face of the database that game code uses.
namespace Assets {
std::shared_ptr<Asset> LoadAsset(const std::string& path);
template <class T>
AssetPtr<T> Load(const std::string& path);
AssetPtr<ObjectTemplate> LoadTemplate(const std::string& path);
// A copy of the template in the active scene (or null, with LastError set).
GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);
bool LoadScene(const std::string& path, Scene& scene);
// For Runtime::RegisterScene: builds the scene file, or logs the error.
SceneBuilder SceneFile(const std::string& path);
// Why the most recent failed load failed; empty after a successful one.
const std::string& LastError();
void UnloadAll();

void SetLastError(std::string message);
}  // namespace Assets

template <class T>
AssetPtr<T> Assets::Load(const std::string& path) {
    auto asset = LoadAsset(path);
    if (!asset) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed) SetLastError("\"" + path + "\" is a " + AssetTypes::NameOf(*asset) + ", not a " + TypeName(typeid(T)));
    return typed;
}

// The same, under the name of the content folder's helpers.
namespace Resources {
template <class T>
AssetPtr<T> Load(const std::string& path) {
    return Assets::Load<T>(path);
}
}  // namespace Resources

}  // namespace engine
