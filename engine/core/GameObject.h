#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// Tags are few and read far more often than set: every object holds a pointer to
// one shared, never-freed copy of its tag's text instead of a string of its own,
// so a copy of an object copies a pointer.
const std::string& SharedTag(const std::string& text);
const std::string& UntaggedTag();

// The components of an object, its transform first. Most objects have two or
// three, so the list lives in a small pooled block.
using ComponentList = std::vector<std::unique_ptr<Component>, SmallBlockAllocator<std::unique_ptr<Component>>>;

// A scene object: name, tag, layer, an active flag, a transform and components.
class GameObject : public Object {
public:
    // `componentCount` is room kept for the components to come, the transform included.
    GameObject(Scene& scene, std::string&& name, size_t componentCount = 2);
    // A copy's name is copied once, straight into place.
    GameObject(Scene& scene, const std::string& name, size_t componentCount = 2);
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return *tag; }
    void SetTag(const std::string& value) { tag = &SharedTag(value); }
    bool CompareTag(const std::string& t) const { return *tag == t; }
    int Layer() const { return layer; }
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // A dormant object and everything below it stand still where they are: their
    // colliders and bodies are out of the physics world (no contacts, triggers or
    // queries), their components get no Update, LateUpdate or FixedUpdate, and
    // their animators and particle systems stop; they are still drawn, and every
    // other hook runs as ever. For what stands far from where anything happens;
    // waking puts it all back, its colliders joining the world at the next step.
    bool DormantSelf() const { return dormantSelf; }
    bool DormantInHierarchy() const { return dormantInHierarchy; }
    void SetDormant(bool value);

    Transform& GetTransform() { return *transform; }
    const Transform& GetTransform() const { return *transform; }
    Scene& GetScene() const { return *scene; }
    bool IsDestroyed() const { return pendingDestroy; }

    template <class T>
    T& AddComponent() {
        return static_cast<T&>(AddComponent(TypeOf<T>()));
    }
    Component& AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = As<T>(c.get()); t) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = As<T>(c.get()); t) out.push_back(t);
        return out;
    }
    // A component of a final type is known by its type record alone, with no dynamic_cast.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return &c->Type() == &TypeOf<std::remove_const_t<T>>() ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }
    // This object first, then its descendants depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const ComponentList& Components() const { return components; }
    // Counts components joining or leaving objects already made, so what is read
    // from the lists can be kept until the count moves (a copy's objects are new).
    static uint64_t ComponentChanges() { return componentChanges; }

    // Pre-order walk of this object and its descendants; the visitor returns false to skip a subtree.
    template <class F>
    void Walk(F&& visit, bool includeInactive = true) const;

private:
    friend class Scene;
    friend class Component;

    void MakeTransform(size_t componentCount);

    Scene* scene;
    std::string name;
    const std::string* tag = &UntaggedTag();
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool pendingDestroy = false;
    bool dormantSelf : 1 = false;
    bool dormantInHierarchy : 1 = false;
    ComponentList components;
    Transform* transform = nullptr;
    size_t sceneIndex = 0;
    inline static uint64_t componentChanges = 0;
};

template <class F>
void GameObject::Walk(F&& visit, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy) return;
    if (!visit(*this)) return;
    for (Transform* child : transform->Children()) child->GetGameObject().Walk(visit, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Walk(
        [&](const GameObject& go) {
            if (found) return false;
            found = go.GetComponent<T>();
            return !found;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Walk(
        [&](const GameObject& go) {
            for (T* c : go.GetComponents<T>()) out.push_back(c);
            return true;
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform; t; t = t->Parent())
        if (T* c = t->GetGameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

inline Transform& Component::GetTransform() const { return gameObject->GetTransform(); }

}  // namespace engine
