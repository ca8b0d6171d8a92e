/*
 * Defines how a template file becomes an object tree and how that tree is copied and removed. The
 * read function in Type() builds the tree with TreeBuilder in the database's template scene and
 * stores its root; Instantiate then copies from that root, and the destructor takes the tree out
 * of its scene.
 */
#include "engine/content/ObjectTemplate.h"

#include "engine/content/AssetDatabase.h"
#include "engine/content/AssetTypes.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/Scene.h"

namespace engine {

ObjectTemplate::~ObjectTemplate() {
    // The root may already be gone, in which case there is nothing left to destroy.
    if (GameObject* go = root.Get()) go->GetScene().DestroyImmediate(*go);
}

GameObject& ObjectTemplate::Instantiate(Scene& scene, Transform* parent) const {
    // Needs a live root: check Root() first if the database may have been emptied.
    return scene.Instantiate(*root, parent);
}

AssetType ObjectTemplate::Type() {
    return AssetType{
        "Template", std::type_index(typeid(ObjectTemplate)),
        [](const nlohmann::json& file, ContentReader& reader) -> std::shared_ptr<Asset> {
            for (auto it = file.begin(); it != file.end(); ++it)
                if (it.key() != "type" && it.key() != "root")
                    reader.Report().Warning("unknown member \"" + it.key() + "\" (ignored)");
            if (!file.contains("root")) {
                reader.Report().Error("a template needs a \"root\" object");
                return nullptr;
            }
            auto tmpl = std::make_shared<ObjectTemplate>();
            TreeBuilder builder(reader, reader.Database().Templates());
            // One JSON object goes in, so the front entry is the template's root.
            auto roots = builder.Build({&file["root"]});
            // On failure the template is dropped and its destructor removes the partial tree.
            if (!roots.empty()) tmpl->SetRoot(*roots.front());
            return tmpl;
        }};
}

}  // namespace engine
