#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& s, std::string n, size_t componentCount) : scene(&s), name(std::move(n)) {
    components.reserve(componentCount);
    auto t = std::make_unique<Transform>();
    t->gameObject = this;
    t->type = &TypeOf<Transform>();
    transform = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    layer = value < 0 ? 0 : (value > 31 ? 31 : value);
    transform->NotifyWatcher();
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    scene->RefreshSubtree(*this);
}

Component& GameObject::AddComponent(const ComponentType& type) {
    auto c = type.create();
    c->gameObject = this;
    c->type = &type;
    Component& ref = *c;
    components.push_back(std::move(c));
    scene->Refresh(ref);
    return ref;
}

}  // namespace engine
