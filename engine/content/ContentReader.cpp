/*
 * Turns the JSON values of one content file into field values, object pointers and loaded assets.
 * ReadDataFile hands the "fields" part to ReadDeclared, which lets ReadFields walk the declared
 * fields with this reader as their context; references and assets come back through the Read...Of
 * methods. Results are delivered through the assign callback, and a problem goes to the report
 * instead of being thrown. SetRoots has to come before reading when the file may refer to its own
 * objects.
 */
#include "engine/content/ContentReader.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetTypes.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/GameObject.h"

namespace engine {

std::string TypeName(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer has to release it with free and
    // not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    size_t angle = name.find('<');
    // The search stops at the first '<' so that namespaces inside template arguments are not taken
    // for the type's own: "engine::Box<engine::Item>" gives "Box<engine::Item>", where a plain
    // rfind would give "Item>".
    size_t colon = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

namespace {
// These accept everything, so ReadReference and ReadAsset do not filter by the wanted type; with
// AnyObject, a reference without "component" yields the object itself.
bool AnyObject(Object*) { return true; }
bool AnyAsset(const Asset*) { return true; }
}  // namespace

// The first path segment picks a root and the rest is looked up below it: "Bomb/Model" finds the
// root "Bomb", then "Model" under its transform. The first root with that name settles the result,
// so a second root of the same name is not searched.
GameObject* ContentReader::FindObject(const std::string& path) const {
    if (!roots || path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : *roots) {
        if (root->Name() != first) continue;
        if (slash == std::string::npos) return root;
        Transform* t = root->GetTransform().Find(path.substr(slash + 1));
        return t ? &t->GetGameObject() : nullptr;
    }
    return nullptr;
}

void ContentReader::ReadDeclared(const std::vector<FieldInfo>& fields, void* owner, const nlohmann::json& object) {
    if (!object.is_object()) {
        report.Error("expected an object of field values");
        return;
    }
    ReadFields(fields, owner, object, *this,
               [this](const std::string& name) { report.Warning("unknown field \"" + name + "\" (ignored)"); });
}

void ContentReader::ReadDataFile(const nlohmann::json& file, const std::vector<FieldInfo>& fields, void* owner) {
    for (auto it = file.begin(); it != file.end(); ++it)
        if (it.key() != "type" && it.key() != "fields") report.Warning("unknown member \"" + it.key() + "\" (ignored)");
    if (file.contains("fields")) ReadDeclared(fields, owner, file["fields"]);
}

void ContentReader::ReadReference(const nlohmann::json& value, std::type_index wanted,
                                  std::function<void(Object*)> assign) {
    ReadReferenceOf(value, wanted, &AnyObject, std::move(assign));
}

// Null is a valid value and passes nullptr to assign. On an error assign is not called at all, so
// the field is not touched from here. When a value has both "object" and "template", "object"
// wins.
void ContentReader::ReadReferenceOf(const nlohmann::json& value, std::type_index wanted, bool (*fits)(Object*),
                                    std::function<void(Object*)> assign) {
    if (value.is_null()) {
        assign(nullptr);
        return;
    }
    // The order of the tests matters: operator[] on a const JSON object needs the key to exist,
    // and get<std::string>() below throws for anything but a string.
    bool byPath = value.is_object() && value.contains("object") && value["object"].is_string();
    bool byTemplate = value.is_object() && value.contains("template") && value["template"].is_string();
    if (!byPath && !byTemplate) {
        report.Error(R"(expected a reference: {"object": "Root/Child"}, {"template": "Templates/Name"} or null)");
        return;
    }
    GameObject* go = nullptr;
    std::string label;
    if (byPath) {
        std::string path = value["object"].get<std::string>();
        label = "object \"" + path + "\"";
        // Checked before the lookup because FindObject also returns null without roots, and the
        // message would then wrongly blame a missing object.
        if (!roots) {
            report.Error("a data asset cannot refer to scene objects (" + label + ")");
            return;
        }
        go = FindObject(path);
        if (!go) {
            report.Error("no object \"" + path + "\" in this file");
            return;
        }
    } else {
        std::string path = value["template"].get<std::string>();
        label = "template \"" + path + "\"";
        std::string error;
        // A path can load well and still be another kind of asset. The cast then gives null while
        // error is empty, which is how the next line tells a wrong kind from a failed load.
        auto tmpl = std::dynamic_pointer_cast<ObjectTemplate>(db.Load(path, error));
        if (!tmpl && error.empty()) error = "\"" + path + "\" is not an object template";
        if (!tmpl || !tmpl->Root()) {
            report.Error("cannot load " + label + ": " + error);
            return;
        }
        go = tmpl->Root();
    }
    // The target is inside the template's own tree, not a copy of it. PickTarget has already
    // reported the problem when it returns null.
    if (Object* target = PickTarget(*go, label, value, wanted, fits)) assign(target);
}

// The object itself, the component named by "component", or the first component
// of the field's type.
Object* ContentReader::PickTarget(GameObject& go, const std::string& label, const nlohmann::json& value,
                                  std::type_index wanted, bool (*fits)(Object*)) {
    if (value.contains("component")) {
        if (!value["component"].is_string()) {
            report.Error("\"component\" must name a component type");
            return nullptr;
        }
        std::string type = value["component"].get<std::string>();
        for (const auto& c : go.Components()) {
            if (c->Type().name != type) continue;
            // The first component with the given name decides. If it does not fit, the search ends
            // with an error instead of trying a later one of the same name.
            if (fits(c.get())) return c.get();
            report.Error("component " + type + " of " + label + " is not a " + TypeName(wanted));
            return nullptr;
        }
        report.Error(label + " has no component " + type);
        return nullptr;
    }
    // The object is tried before its components, so a field that accepts both gets the object
    // unless "component" is given.
    if (fits(&go)) return &go;
    for (const auto& c : go.Components())
        if (fits(c.get())) return c.get();
    report.Error(label + " has no component of type " + TypeName(wanted));
    return nullptr;
}

void ContentReader::ReadAsset(const nlohmann::json& value, std::type_index wanted,
                              std::function<void(std::shared_ptr<Asset>)> assign) {
    ReadAssetOf(value, wanted, &AnyAsset, std::move(assign));
}

// The type is tested after loading, since it is known only from the asset itself. A failed load
// and a wrong type both leave assign uncalled.
void ContentReader::ReadAssetOf(const nlohmann::json& value, std::type_index wanted, bool (*fits)(const Asset*),
                                std::function<void(std::shared_ptr<Asset>)> assign) {
    if (value.is_null()) {
        assign(nullptr);
        return;
    }
    if (!value.is_string()) {
        report.Error("expected a content path (a string) or null");
        return;
    }
    std::string path = value.get<std::string>();
    std::string error;
    auto asset = db.Load(path, error);
    if (!asset) {
        report.Error("cannot load \"" + path + "\": " + error);
        return;
    }
    // fits is what decides; wanted serves just to name the expected type in the message.
    if (!fits(asset.get())) {
        report.Error("\"" + path + "\" is a " + AssetTypes::NameOf(*asset) + ", not a " + TypeName(wanted));
        return;
    }
    assign(std::move(asset));
}

}  // namespace engine
