/*
 * Turns parsed JSON nodes into scene objects in two passes. The first walks each tree depth first:
 * a node with "template" becomes a copy of that template, any other a fresh object, and both then
 * share the same steps for tag, layer, placement, components and children. Component fields are
 * only queued during the walk, as pointers into the JSON, and the second pass reads them in queue
 * order, so the nodes must outlive the build. Problems found on the way go to the reader's report,
 * and the walk continues with the next node or entry.
 */
#include "engine/content/TreeBuilder.h"

#include <map>
#include <set>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// "template" is absent because such nodes branch off to BuildInstance first. Overrides are checked
// against this set too, less "children".
const std::set<std::string>& ObjectMembers() {
    static const std::set<std::string> m{"name",  "tag",      "layer",      "active",   "position",
                                         "rotation", "scale", "components", "children"};
    return m;
}

const std::set<std::string>& InstanceMembers() {
    static const std::set<std::string> m{"template", "name",       "tag",      "layer",    "active",  "position",
                                         "rotation", "scale",      "components", "children", "overrides"};
    return m;
}

// Reads one value with the field name in any message.
template <class T>
bool ReadMember(ContentReader& reader, const nlohmann::json& node, const char* key, T& out) {
    // An absent member leaves `out` alone, so callers put the default or current value in it
    // first. The result tells that the member was present, not that its value was good.
    if (!node.contains(key)) return false;
    reader.PushField(key);
    FieldTraits<T>::Read(out, node[key], reader);
    reader.PopField();
    return true;
}

}  // namespace

std::vector<GameObject*> TreeBuilder::Build(const std::vector<const nlohmann::json*>& nodes) {
    // Held until the return, so the field pass runs under the pause as well.
    Scene::HookPause pause(scene);
    // The reader gets the address of the list while it is still empty; it is complete by the time
    // ReadPendingFields needs it.
    reader.SetRoots(&roots);
    for (const nlohmann::json* node : nodes)
        if (GameObject* go = BuildNode(*node, nullptr, "", 1)) roots.push_back(go);
    ReadPendingFields();
    reader.Report().ClearPlace();
    return roots;
}

// The queue is cleared too: after a build that was cut short it may still point at components of
// the destroyed objects.
void TreeBuilder::DestroyBuilt() {
    Scene::HookPause pause(scene);
    for (GameObject* go : roots) scene.DestroyImmediate(*go);
    roots.clear();
    pending.clear();
}

GameObject* TreeBuilder::BuildNode(const nlohmann::json& node, Transform* parent, const std::string& parentPath,
                                   size_t depth) {
    LoadReport& report = reader.Report();
    // Until the node's own name is known, messages name the parent.
    report.SetObject(parentPath);
    if (!node.is_object()) {
        report.Error("expected an object node");
        return nullptr;
    }
    // The depth goes on unchanged, so an instance counts as one level however deep its template
    // is.
    if (node.contains("template")) return BuildInstance(node, parent, parentPath, depth);
    std::string name = "GameObject";
    if (node.contains("name")) {
        if (node["name"].is_string()) name = node["name"].get<std::string>();
        else report.Error("\"name\" must be a string");
    }
    // "Door" with the child "Handle" gives "Door/Handle"; a top-level object has no leading slash.
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    report.SetObject(path);
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!ObjectMembers().count(it.key())) report.Warning("unknown member \"" + it.key() + "\" (ignored)");
    GameObject& go = scene.CreateObject(name, parent);
    ApplyObject(node, go, path, false);
    if (node.contains("children")) BuildChildren(node["children"], go, path, depth);
    return &go;
}

GameObject* TreeBuilder::BuildInstance(const nlohmann::json& node, Transform* parent, const std::string& parentPath,
                                       size_t depth) {
    LoadReport& report = reader.Report();
    report.SetObject(parentPath);
    if (!node["template"].is_string()) {
        report.Error("\"template\" must be a content path");
        return nullptr;
    }
    std::string templatePath = node["template"].get<std::string>();
    std::string error;
    auto tmpl = reader.Database().LoadTemplate(templatePath, error);
    if (!tmpl) {
        // Set again so that the error names this place whatever the template's loading did to the
        // report.
        report.SetObject(parentPath);
        report.Error("cannot load template \"" + templatePath + "\": " + error);
        return nullptr;
    }
    GameObject& go = scene.Instantiate(*tmpl->Root(), parent);
    std::string name = tmpl->Root()->Name();
    if (node.contains("name")) {
        if (node["name"].is_string()) name = node["name"].get<std::string>();
        else report.Error("\"name\" must be a string");
    }
    // Done even without a "name" member, so the object's name and the path used in messages agree.
    go.SetName(name);
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    report.SetObject(path);
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!InstanceMembers().count(it.key())) report.Warning("unknown member \"" + it.key() + "\" (ignored)");
    ApplyObject(node, go, path, true);
    // Overrides come before this node's own children exist, so their paths reach only objects of
    // the template copy. They also come after the node's components, so fields they queue for the
    // same component are read later and win.
    if (node.contains("overrides")) ApplyOverrides(node["overrides"], go, path);
    if (node.contains("children")) BuildChildren(node["children"], go, path, depth);
    return &go;
}

// Tag, layer, active flag, placement and components of one node.
void TreeBuilder::ApplyObject(const nlohmann::json& node, GameObject& go, const std::string& path, bool instance) {
    LoadReport& report = reader.Report();
    report.SetObject(path);
    std::string tag;
    if (ReadMember(reader, node, "tag", tag)) go.SetTag(tag);
    if (node.contains("layer")) {
        const auto& layer = node["layer"];
        auto number = detail::WholeNumber(layer);
        // A name, a whole number or anything else is reduced to one index, with -1 for no usable
        // value. The value true is not a number, so it ends as -1 and gets the range error below.
        long long index = layer.is_string() ? Layers::NameToLayer(layer.get<std::string>())
                          : layer.is_number() && number ? *number : -1;
        report.PushField("layer");
        // Tested before the range, so a misspelt name is quoted in the message.
        if (layer.is_string() && index < 0) report.Error("no layer named \"" + layer.get<std::string>() + "\"");
        else if (index < 0 || index >= Layers::Count) report.Error("expected a layer name or a number from 0 to 31");
        else go.SetLayer(static_cast<int>(index));
        report.PopField();
    }
    bool active = true;
    if (ReadMember(reader, node, "active", active)) go.SetActive(active);
    Transform& t = go.GetTransform();
    // Starting from the current values keeps the template's placement for members an instance
    // leaves out.
    Vector3 position = t.LocalPosition(), scale = t.LocalScale();
    Quaternion rotation = t.LocalRotation();
    if (ReadMember(reader, node, "position", position)) t.SetLocalPosition(position);
    // Content need not give unit length: a quaternion of length 2 has each part halved.
    if (ReadMember(reader, node, "rotation", rotation)) t.SetLocalRotation(glm::normalize(rotation));  // never zero: the read refuses it
    if (ReadMember(reader, node, "scale", scale)) t.SetLocalScale(scale);
    if (node.contains("components")) ApplyComponents(node["components"], go, path, instance);
}

// In an instance, the n-th entry of a type changes the n-th component of that
// type the template gave the object, and adds one when there are not enough.
void TreeBuilder::ApplyComponents(const nlohmann::json& list, GameObject& go, const std::string& path,
                                  bool instance) {
    LoadReport& report = reader.Report();
    if (!list.is_array()) {
        report.Error("\"components\" must be an array");
        return;
    }
    // Counts the entries of each type in this list; used for instances only.
    std::map<const ComponentType*, size_t> seen;
    for (const auto& entry : list) {
        report.SetObject(path);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            report.Error(R"(a component is written {"type": "Name", "fields": {...}})");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(typeName);
        if (!type) {
            report.Error("unknown component type \"" + typeName + "\"");
            continue;
        }
        report.SetComponent(typeName);
        if (type->type == std::type_index(typeid(Transform))) {
            report.Error("the transform is set with \"position\", \"rotation\" and \"scale\" of the object");
            continue;
        }
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields")
                report.Warning("unknown member \"" + it.key() + "\" (ignored)");
        Component* c = nullptr;
        if (instance) {
            // With two components of a type in the template, the first two entries get indexes 0
            // and 1 and change those. The third wants index 2, finds none and adds one. `index`
            // advances only on components of the same type, since && stops before it for others.
            size_t wantedIndex = seen[type]++, index = 0;
            for (const auto& existing : go.Components())
                if (&existing->Type() == type && index++ == wantedIndex) c = existing.get();
        }
        // Outside an instance `c` is still null here, so each entry adds a component, even when
        // its type repeats.
        if (!c) c = &go.AddComponent(*type);
        bool enabled = true;
        if (ReadMember(reader, entry, "enabled", enabled)) c->SetEnabled(enabled);
        if (entry.contains("fields")) pending.push_back(PendingFields{c, &entry["fields"], path, typeName});
    }
}

// "overrides": {"Model": {...}, "Model/Fuse": {...}} changes objects inside an
// instance, named by their path below the instance root.
void TreeBuilder::ApplyOverrides(const nlohmann::json& overrides, GameObject& go, const std::string& path) {
    LoadReport& report = reader.Report();
    if (!overrides.is_object()) {
        report.Error("\"overrides\" must be an object of paths inside the template");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        report.SetObject(path);
        // An empty key means the instance root itself.
        Transform* target = it.key().empty() ? &go.GetTransform() : go.GetTransform().Find(it.key());
        if (!target) {
            report.Error("no object \"" + it.key() + "\" inside template instance");
            continue;
        }
        GameObject& object = target->GetGameObject();
        const auto& node = it.value();
        if (!node.is_object()) {
            report.Error("the override of \"" + it.key() + "\" must be an object");
            continue;
        }
        std::string name;
        // Read here because ApplyObject does not handle names.
        if (ReadMember(reader, node, "name", name)) object.SetName(name);
        // Built from the key, not from the new name, so messages show the path as the content file
        // writes it.
        std::string objectPath = path + (it.key().empty() ? "" : "/" + it.key());
        report.SetObject(objectPath);
        for (auto m = node.begin(); m != node.end(); ++m)
            if (!ObjectMembers().count(m.key()) || m.key() == "children")
                report.Warning("unknown member \"" + m.key() + "\" in an override (ignored)");
        // Passing true makes component entries change the template's components before adding new
        // ones.
        ApplyObject(node, object, objectPath, true);
    }
}

void TreeBuilder::BuildChildren(const nlohmann::json& list, GameObject& go, const std::string& path, size_t depth) {
    LoadReport& report = reader.Report();
    if (!list.is_array()) {
        report.SetObject(path);
        report.Error("\"children\" must be an array");
        return;
    }
    // Comes before the depth test, so an empty list is accepted at any depth.
    if (list.empty()) return;
    // With the limit at 64, an object at depth 63 may have children, and those at 64 may not.
    if (depth >= MaxTreeDepth) {
        report.SetObject(path);
        report.Error("children nested more than " + std::to_string(MaxTreeDepth) + " objects deep");
        return;
    }
    // The result is not needed: a failed child has reported its error, and its siblings are still
    // built.
    for (const auto& child : list) BuildNode(child, &go.GetTransform(), path, depth + 1);
}

void TreeBuilder::ReadPendingFields() {
    LoadReport& report = reader.Report();
    for (const auto& p : pending) {
        report.SetObject(p.object);
        report.SetComponent(p.type);
        const ComponentType& type = p.component->Type();
        // The field accessors work on the most derived object, whose address type.self gives.
        reader.ReadDeclared(*type.fields, type.self(p.component), *p.fields);
        // Runs right after this component's own fields, when components later in the queue still
        // lack theirs.
        if (type.checkFields) type.checkFields(p.component, reader);
    }
    pending.clear();
}

}  // namespace engine
