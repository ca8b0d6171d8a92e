#pragma once
#include "engine/content/Asset.h"
#include "engine/core/GameObject.h"

namespace engine {

class Scene;
struct AssetType;

// An object template ("Templates/Bomb"): a tree of objects parsed once into the
// asset database's template scene, which never runs, so the template itself
// never gets a hook. Instantiate copies the parsed tree; no JSON is read again.
class ObjectTemplate : public Asset {
public:
    ~ObjectTemplate() override;

    // Null once the database has been emptied.
    GameObject* Root() const { return root.Get(); }
    // A copy in `scene` named "<root name>(Clone)", activated at once.
    GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;

    void SetRoot(GameObject& go) { root.Reset(&go); }
    // The "Template" asset type of content files.
    static AssetType Type();

private:
    Ref<GameObject> root;
};

}  // namespace engine
