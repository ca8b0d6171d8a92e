#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/LoadReport.h"
#include "engine/core/Fields.h"

namespace engine {

class AssetDatabase;
class GameObject;

// Reads field values of one content file: checks kinds, resolves references to
// objects of the same file (by path) and to assets (by content path), and sends
// every problem, with its place, to the file's report.
class ContentReader : public ReadContext {
public:
    ContentReader(AssetDatabase& db, LoadReport& report) : db(db), report(report) {}

    AssetDatabase& Database() const { return db; }
    LoadReport& Report() const { return report; }
    // The top-level objects of the file, for {"object": "Root/Child"} references;
    // none for data assets, which cannot refer to scene objects.
    void SetRoots(const std::vector<GameObject*>* fileRoots) { roots = fileRoots; }
    GameObject* FindObject(const std::string& path) const;

    // Reads the declared fields named by a JSON object; unknown members are warnings.
    void ReadDeclared(const std::vector<FieldInfo>& fields, void* owner, const nlohmann::json& object);
    // The body of a data asset file: {"type": ..., "fields": {...}}.
    void ReadDataFile(const nlohmann::json& file, const std::vector<FieldInfo>& fields, void* owner);

    void ReadReference(const nlohmann::json& value, std::type_index wanted,
                       std::function<void(Object*)> assign) override;
    void ReadReferenceOf(const nlohmann::json& value, std::type_index wanted, bool (*fits)(Object*),
                         std::function<void(Object*)> assign) override;
    void ReadAsset(const nlohmann::json& value, std::type_index wanted,
                   std::function<void(std::shared_ptr<Asset>)> assign) override;
    void ReadAssetOf(const nlohmann::json& value, std::type_index wanted, bool (*fits)(const Asset*),
                     std::function<void(std::shared_ptr<Asset>)> assign) override;
    void Error(const std::string& message) override { report.Error(message); }
    void Warning(const std::string& message) override { report.Warning(message); }
    void UnknownMember(const std::string& name) override { report.Warning("unknown field \"" + name + "\" (ignored)"); }
    void PushField(const std::string& name) override { report.PushField(name); }
    void PopField() override { report.PopField(); }

private:
    Object* PickTarget(GameObject& go, const std::string& label, const nlohmann::json& value,
                       std::type_index wanted, bool (*fits)(Object*));

    AssetDatabase& db;
    LoadReport& report;
    const std::vector<GameObject*>* roots = nullptr;
};

// "BombController" for a type index, without namespaces.
std::string TypeName(std::type_index type);

}  // namespace engine
