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

// How deep an object tree in one file may be: far more than any level needs, and
// shallow enough that building, copying and destroying it (all recursive) stay
// well inside the stack. Path strings grow with depth, so the limit also keeps
// the cost of naming objects linear in the file's size.
constexpr size_t MaxTreeDepth = 64;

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

    // `depth` counts the objects from the top-level one (1) down to this node.
    GameObject* BuildNode(const nlohmann::json& node, Transform* parent, const std::string& parentPath, size_t depth);
    GameObject* BuildInstance(const nlohmann::json& node, Transform* parent, const std::string& parentPath,
                              size_t depth);
    void ApplyObject(const nlohmann::json& node, GameObject& go, const std::string& path, bool instance);
    void ApplyComponents(const nlohmann::json& list, GameObject& go, const std::string& path, bool instance);
    void ApplyOverrides(const nlohmann::json& overrides, GameObject& go, const std::string& path);
    void BuildChildren(const nlohmann::json& list, GameObject& go, const std::string& path, size_t depth);
    void ReadPendingFields();

    ContentReader& reader;
    Scene& scene;
    std::vector<GameObject*> roots;
    std::vector<PendingFields> pending;
};

}  // namespace engine
