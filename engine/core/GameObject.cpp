/*
 * Builds scene objects and changes the state their scene must hear about. Construction makes the
 * transform directly; later components go through AddComponent, which counts the change and has
 * the scene refresh the newcomer. The active and dormant setters store the object's own flag, then
 * leave the hierarchy to the scene.
 */
#include "engine/core/GameObject.h"

#include <mutex>
#include <unordered_set>

#include "engine/core/Scene.h"

namespace engine {

const std::string& SharedTag(const std::string& text) {
    // Never destroyed: objects may outlive static destruction. Content loads on
    // a thread of its own at start-up, hence the lock (a tag is rarely set).
    static auto* tags = new std::unordered_set<std::string>;
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    // Set elements keep their address when the table rehashes, so objects can hold this pointer
    // for good.
    return *tags->insert(text).first;
}

const std::string& UntaggedTag() {
    // Looked up once, so later objects take neither the lock nor a hash.
    static const std::string& untagged = SharedTag("Untagged");
    return untagged;
}

GameObject::GameObject(Scene& s, std::string&& n, size_t componentCount) : scene(&s), name(std::move(n)) {
    MakeTransform(componentCount);
}

GameObject::GameObject(Scene& s, const std::string& n, size_t componentCount) : scene(&s), name(n) {
    MakeTransform(componentCount);
}

void GameObject::MakeTransform(size_t componentCount) {
    // Room is reserved first, so the transform and expected components share one allocation.
    components.reserve(componentCount);
    auto t = std::make_unique<Transform>();
    t->gameObject = this;
    t->type = &TypeOf<Transform>();
    transform = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int value) {
    // Clamped to 0 to 31: -1 becomes 0 and 40 becomes 31.
    layer = value < 0 ? 0 : (value > 31 ? 31 : value);
    transform->NotifyWatcher();
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    scene->RefreshSubtree(*this);
}

void GameObject::SetDormant(bool value) {
    if (dormantSelf == value) return;
    dormantSelf = value;
    scene->RefreshDormancy(*this);
}

Component& GameObject::AddComponent(const ComponentType& type) {
    auto c = type.create();
    c->gameObject = this;
    c->type = &type;
    // Taken before the move, which leaves c null.
    Component& ref = *c;
    components.push_back(std::move(c));
    ++componentChanges;
    scene->Refresh(ref);
    return ref;
}

}  // namespace engine
