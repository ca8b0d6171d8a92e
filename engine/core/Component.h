#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;
class Component;
class Scene;

// What the engine knows about one component type: its name in content files,
// how to make one, its declared fields and which per-frame hooks it overrides
// (only those get a place in the per-frame call lists).
struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    const std::vector<FieldInfo>* fields;
    // The address the field accessors expect (the most derived object).
    void* (*self)(Component*);
    bool fieldsHaveRefs;
    bool hasUpdate;
    bool hasLateUpdate;
    bool hasFixedUpdate;
    // Call the hook on list[i], list[i+1]... up to n, skipping holes, with the
    // hook bound statically so the calls of one type need no virtual dispatch.
    using BatchCall = void (*)(std::vector<Component*>& list, size_t n, size_t& i);
    BatchCall updateBatch;
    BatchCall lateUpdateBatch;
    BatchCall fixedUpdateBatch;
    // The type's CheckFields (see FieldCheck), run after a content file set its fields.
    void (*checkFields)(Component*, ReadContext&) = nullptr;
    // It hears the pointer over it (OnMouseEnter, OnMouseExit or OnMouseOver): while
    // none such lives, the input module casts no ray to find what the pointer is over.
    bool hearsPointerOver = false;
    // A template copy's component: a new one with every declared field of
    // `original` copied, its references pointed into the copied tree (some once
    // the whole tree exists, see TreeCopy).
    std::unique_ptr<Component> (*clone)(const Component& original, TreeCopy& copy) = nullptr;
    // It hears a touching pair stay (OnTriggerStay, OnCollisionStay): the physics
    // world sends a pair's stay only where some component of the pair's objects does.
    bool hearsTriggerStay = false;
    bool hearsCollisionStay = false;
    // Which lifecycle hooks the type overrides: coming to life runs no code of a
    // type with none, so a copied tree of such components activates without
    // holding a reference to any of them.
    bool hasAwake = true;
    bool hasOnEnable = true;
    bool hasStart = true;
    bool hasOnDisable = true;
};

// Base of all behaviour. Hooks follow the usual engine order: Awake when the
// component comes to life on an active object, OnEnable, Start once before the
// first Update, Update / LateUpdate every frame, FixedUpdate every physics step,
// OnDisable, OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    Transform& GetTransform() const;
    const ComponentType& Type() const { return *type; }
    Scene& GetScene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const { return live; }

    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    // Overlaps of the flat user-interface colliders.
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerStay2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

    // After the object's Transform was put under another parent.
    virtual void OnTransformParentChanged() {}

    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

    // Routines run over several frames and stop when the object is deactivated
    // or the component destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls `call` after `seconds` of game time unless the component is destroyed first.
    void Invoke(std::function<void()> call, float seconds);
    void CancelInvoke();

private:
    friend class GameObject;
    friend class Scene;

    GameObject* gameObject = nullptr;
    const ComponentType* type = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;  // OnEnable has run and OnDisable has not
    bool destroyed = false;
    bool pendingStart = false;
    int updateSlot = -1, lateSlot = -1, fixedSlot = -1;
    int updateBucket = -1, lateBucket = -1, fixedBucket = -1;
};

std::string SimpleTypeName(const std::type_info& info);

// Whether T overrides a hook of Component taking the given parameters.
// Component's hooks are public, so one that cannot be named from here (a
// protected override) is T's own.
#define ENGINE_HOOK_OVERRIDDEN(T, hook, ...)                                              \
    [] {                                                                                  \
        if constexpr (requires { &T::hook; })                                             \
            return !std::is_same_v<decltype(&T::hook), void (Component::*)(__VA_ARGS__)>; \
        else                                                                              \
            return true;                                                                  \
    }()

template <class T>
const ComponentType& TypeOf() {
    static const ComponentType info = [] {
        const auto& fields = FieldsOf<T>();
        return ComponentType{
            SimpleTypeName(typeid(T)),
            std::type_index(typeid(T)),
            [] { return std::unique_ptr<Component>(std::make_unique<T>()); },
            &fields,
            [](Component* c) { return static_cast<void*>(static_cast<T*>(c)); },
            AnyFieldHasRefs(fields),
            ENGINE_HOOK_OVERRIDDEN(T, Update),
            ENGINE_HOOK_OVERRIDDEN(T, LateUpdate),
            ENGINE_HOOK_OVERRIDDEN(T, FixedUpdate),
            [](std::vector<Component*>& list, size_t n, size_t& i) {
                for (; i < n; ++i)
                    if (Component* c = list[i]) static_cast<T*>(c)->T::Update();
            },
            [](std::vector<Component*>& list, size_t n, size_t& i) {
                for (; i < n; ++i)
                    if (Component* c = list[i]) static_cast<T*>(c)->T::LateUpdate();
            },
            [](std::vector<Component*>& list, size_t n, size_t& i) {
                for (; i < n; ++i)
                    if (Component* c = list[i]) static_cast<T*>(c)->T::FixedUpdate();
            },
            [](Component* c, ReadContext& ctx) { CheckFieldsOf(*static_cast<T*>(c), ctx); },
            ENGINE_HOOK_OVERRIDDEN(T, OnMouseEnter) || ENGINE_HOOK_OVERRIDDEN(T, OnMouseExit) ||
                ENGINE_HOOK_OVERRIDDEN(T, OnMouseOver),
            [](const Component& original, TreeCopy& tree) {
                auto copy = std::make_unique<T>();
                CopyDeclaredFields(*copy, static_cast<const T&>(original), tree);
                return std::unique_ptr<Component>(std::move(copy));
            },
            ENGINE_HOOK_OVERRIDDEN(T, OnTriggerStay, Collider&),
            ENGINE_HOOK_OVERRIDDEN(T, OnCollisionStay, Collision&),
            ENGINE_HOOK_OVERRIDDEN(T, Awake),
            ENGINE_HOOK_OVERRIDDEN(T, OnEnable),
            ENGINE_HOOK_OVERRIDDEN(T, Start),
            ENGINE_HOOK_OVERRIDDEN(T, OnDisable),
        };
    }();
    return info;
}
#undef ENGINE_HOOK_OVERRIDDEN

// Component types by name, for content files.
class ComponentRegistry {
public:
    template <class T>
    static void Register() {
        Add(TypeOf<T>());
    }
    static void Add(const ComponentType& type);
    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index type);
    static std::vector<const ComponentType*> All();
};

}  // namespace engine
