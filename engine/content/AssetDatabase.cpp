/*
 * Loads content files into shared assets and scene objects. A path becomes a key without ".json";
 * Load answers from the cache or reads the file, through a registered file loader when the
 * extension has one, otherwise as JSON whose "type" member selects the reader. Scenes take a
 * separate path and are not cached: their objects are built first and activated only when the
 * whole file succeeded. Problems collect in a LoadReport and come back as one error text, which
 * the Assets functions keep for LastError.
 */
#include "engine/content/AssetDatabase.h"

#include <exception>

#include "engine/content/AssetTypes.h"
#include "engine/content/ContentReader.h"
#include "engine/content/JsonText.h"
#include "engine/content/LoadReport.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {

constexpr const char* JsonExtension = ".json";

// "Templates/Bomb.json" and "Templates/Bomb" name the same asset.
std::string KeyOf(const std::string& path) {
    const std::string ext = JsonExtension;
    // The strict comparison leaves a path that is nothing but ".json" as it is, so stripping never
    // yields an empty key from it.
    if (path.size() > ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0)
        return path.substr(0, path.size() - ext.size());
    return path;
}

// The extension of the last path segment when a file loader is registered for it.
const AssetTypes::FileLoader* FileLoaderFor(const std::string& key) {
    size_t slash = key.rfind('/');
    size_t dot = key.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/Bomb" has no extension and is read as
    // JSON.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
    return AssetTypes::FindFile(key.substr(dot));
}

// Reads and parses a JSON content file; problems go to the report.
std::optional<nlohmann::json> ReadJson(const std::string& key, LoadReport& report) {
    auto text = Resources::ReadText(key, JsonExtension);
    if (!text) {
        report.Error("no such content file");
        return std::nullopt;
    }
    JsonProblem problem;
    auto doc = ParseJson(*text, problem);
    if (!doc) report.Error(problem.Text());
    return doc;
}

// Returns an empty string only together with a reported error or for an empty type name, so
// callers can tell a bad header from a wrong type.
std::string TypeOfFile(const nlohmann::json& doc, LoadReport& report) {
    if (!doc.is_object() || !doc.contains("type") || !doc["type"].is_string()) {
        report.Error(R"(a content file is a JSON object naming its type: {"type": "Template", ...})");
        return "";
    }
    return doc["type"].get<std::string>();
}

}  // namespace

AssetDatabase::AssetDatabase() : templates(nullptr, "Templates", false) {}

AssetDatabase::~AssetDatabase() { UnloadAll(); }

AssetDatabase& AssetDatabase::Instance() {
    static AssetDatabase db;
    return db;
}

bool AssetDatabase::IsLoaded(const std::string& path) const { return loaded.count(KeyOf(path)) > 0; }

void AssetDatabase::Unload(const std::string& path) { loaded.erase(KeyOf(path)); }

void AssetDatabase::UnloadAll() {
    // Clearing the cache drops only the database's own references. Whoever still holds a template
    // keeps the pointer, but its objects go with the scene's, which is why LoadTemplate checks
    // Root().
    loaded.clear();
    templates.DestroyAll();
}

std::shared_ptr<Asset> AssetDatabase::Load(const std::string& path, std::string& error) {
    std::string key = KeyOf(path);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    if (std::string bad = Resources::CheckPath(key); !bad.empty()) {
        error = "\"" + path + "\": " + bad;
        return nullptr;
    }
    // `loading` holds the keys whose files are being read further up the call stack. If A needs B
    // and B needs A, the second request for A fails here instead of recursing without end.
    if (loading.count(key)) {
        error = "\"" + key + "\" refers back to itself";
        return nullptr;
    }
    loading.insert(key);
    std::shared_ptr<Asset> asset;
    // Exceptions become errors here so that the key is always taken out of `loading` again; a key
    // left behind would make each later load of that file look like a cycle.
    try {
        asset = LoadFile(key, error);
    } catch (const std::exception& e) {
        error = key + ": " + e.what();
    }
    loading.erase(key);
    if (!asset) return nullptr;
    // Only successes are cached, so a failed file is read again at the next request.
    loaded[key] = asset;
    return asset;
}

std::shared_ptr<ObjectTemplate> AssetDatabase::LoadTemplate(const std::string& path, std::string& error) {
    auto asset = Load(path, error);
    if (!asset) return nullptr;
    auto tmpl = std::dynamic_pointer_cast<ObjectTemplate>(asset);
    if (!tmpl) error = "\"" + path + "\" is a " + AssetTypes::NameOf(*asset) + ", not an object template";
    else if (!tmpl->Root()) error = "\"" + path + "\" has been unloaded";
    else return tmpl;
    return nullptr;
}

std::shared_ptr<Asset> AssetDatabase::LoadFile(const std::string& key, std::string& error) {
    // Files with their own loader, chosen by extension, skip the JSON report and pass their
    // message through `error` directly.
    if (const auto* loader = FileLoaderFor(key)) {
        auto file = Resources::Resolve(key);
        if (!file) {
            error = key + ": no such content file";
            return nullptr;
        }
        auto asset = (*loader)(*file, error);
        if (asset) asset->SetPath(key);
        else if (error.empty()) error = key + ": could not be loaded";
        return asset;
    }
    LoadReport report(key + JsonExtension);
    std::shared_ptr<Asset> asset;
    if (auto doc = ReadJson(key, report)) asset = ReadJsonAsset(*doc, report);
    // A reader can return an asset and still have reported errors. OnLoaded then must not run on
    // half-read fields, and the asset is dropped below. The path is set first so that OnLoaded can
    // use it.
    if (asset && !report.Failed()) {
        asset->SetPath(key);
        try {
            asset->OnLoaded();
        } catch (const std::exception& e) {
            report.Error(e.what());
        }
    }
    if (report.Failed()) {
        error = report.Message();
        return nullptr;
    }
    return asset;
}

std::shared_ptr<Asset> AssetDatabase::ReadJsonAsset(const nlohmann::json& doc, LoadReport& report) {
    std::string typeName = TypeOfFile(doc, report);
    if (typeName.empty()) return nullptr;
    // Caught before the type lookup, so the message can point to the right call rather than say
    // the type is unknown.
    if (typeName == "Scene") {
        report.Error("a scene file is loaded into a scene (Assets::LoadScene), not as an asset");
        return nullptr;
    }
    const AssetType* type = AssetTypes::Find(typeName);
    if (!type) {
        report.Error("unknown asset type \"" + typeName + "\"");
        return nullptr;
    }
    ContentReader reader(*this, report);
    return type->read(doc, reader);
}

bool AssetDatabase::LoadScene(const std::string& path, Scene& scene, std::string& error) {
    std::string key = KeyOf(path);
    if (std::string bad = Resources::CheckPath(key); !bad.empty()) {
        error = "\"" + path + "\": " + bad;
        return false;
    }
    LoadReport report(key + JsonExtension);
    auto doc = ReadJson(key, report);
    // These point into `doc`, which must stay alive and unchanged until Build has returned.
    std::vector<const nlohmann::json*> nodes;
    if (doc && TypeOfFile(*doc, report) == "Scene") {
        for (auto it = doc->begin(); it != doc->end(); ++it)
            if (it.key() != "type" && it.key() != "objects")
                report.Warning("unknown member \"" + it.key() + "\" (ignored)");
        if (!doc->contains("objects") || !(*doc)["objects"].is_array()) report.Error("a scene needs an \"objects\" array");
        else
            for (const auto& node : (*doc)["objects"]) nodes.push_back(&node);
    } else if (doc && !report.Failed()) {
        report.Error("not a scene file (its type is not \"Scene\")");
    }
    if (report.Failed()) {
        error = report.Message();
        return false;
    }
    ContentReader reader(*this, report);
    TreeBuilder builder(reader, scene);
    // Held as Ref rather than as raw pointers because activating one root can run code that
    // destroys another; the loop at the end skips those that are gone.
    std::vector<Ref<GameObject>> roots;
    try {
        for (GameObject* go : builder.Build(nodes)) roots.emplace_back(*go);
    } catch (const std::exception& e) {
        report.Error(e.what());
    }
    if (report.Failed()) {
        // Nothing has been activated yet at this point, so a failed build is removed before its
        // objects go live.
        builder.DestroyBuilt();
        error = report.Message();
        return false;
    }
    for (auto& root : roots)
        if (root) scene.ActivateTree(*root);
    return true;
}

// ---- the static face ---------------------------------------------------------

namespace Assets {

namespace {
// One message shared by all the functions below. Each load overwrites it, and a success clears it,
// so read it before loading anything else.
std::string& Last() {
    static std::string last;
    return last;
}
}  // namespace

void SetLastError(std::string message) { Last() = std::move(message); }
const std::string& LastError() { return Last(); }

std::shared_ptr<Asset> LoadAsset(const std::string& path) {
    std::string error;
    auto asset = AssetDatabase::Instance().Load(path, error);
    SetLastError(asset ? "" : error);
    return asset;
}

AssetPtr<ObjectTemplate> LoadTemplate(const std::string& path) {
    std::string error;
    auto tmpl = AssetDatabase::Instance().LoadTemplate(path, error);
    SetLastError(tmpl ? "" : error);
    return tmpl;
}

GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
    auto tmpl = LoadTemplate(templatePath);
    if (!tmpl) return nullptr;
    // Needs a current runtime, but only once the template has loaded; a failed load returns before
    // asking for it.
    return &tmpl->Instantiate(Runtime::Current().ActiveScene(), parent);
}

bool LoadScene(const std::string& path, Scene& scene) {
    std::string error;
    bool ok = AssetDatabase::Instance().LoadScene(path, scene, error);
    SetLastError(error);
    return ok;
}

SceneBuilder SceneFile(const std::string& path) {
    // The path is captured by value because the builder runs later, when the caller's string may
    // be gone. A failure is only logged, and the scene goes on without the file's objects.
    return [path](Scene& scene) {
        if (!LoadScene(path, scene)) Debug::LogError(LastError());
    };
}

void UnloadAll() { AssetDatabase::Instance().UnloadAll(); }

}  // namespace Assets
}  // namespace engine
