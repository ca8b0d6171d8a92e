#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"

namespace engine {

class Scene;
class GameObject;
class Transform;
struct ComponentType;

// Builds the object nodes of one template or scene file into a scene, with the
// scene's hooks paused. Objects come first (structure, names, placement, nested
// template copies); component fields are read once the whole tree exists, so a
// reference may name any object of the file, before or after it.
class TreeBuilder {
public:
    TreeBuilder(ContentReader& reader, Scene& scene) : reader(reader), scene(scene) {}

    // The built top-level objects, in file order (failed nodes are left out).
    std::vector<GameObject*> Build(const std::vector<const nlohmann::json*>& nodes);
    // Removes everything Build made (after a failed load).
    void DestroyBuilt();

private:
    struct PendingFields {
        Component* component;
        const nlohmann::json* fields;
        std::string object;
        std::string type;
    };

    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, const std::string& parentPath);
    GameObject* BuildInstance(const nlohmann::json& node, Transform* parent, const std::string& parentPath);
    void ApplyObject(const nlohmann::json& node, GameObject& go, const std::string& path, bool instance);
    void ApplyComponents(const nlohmann::json& list, GameObject& go, const std::string& path, bool instance);
    void ApplyOverrides(const nlohmann::json& overrides, GameObject& go, const std::string& path);
    void BuildChildren(const nlohmann::json& list, GameObject& go, const std::string& path);
    void ReadPendingFields();

    ContentReader& reader;
    Scene& scene;
    std::vector<GameObject*> roots;
    std::vector<PendingFields> pending;
};

}  // namespace engine
