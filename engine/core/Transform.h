#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

// Told whenever a watched transform's world placement changes (its own, a
// parent's, a new parent) or its object's layer does, so a system holding a copy
// of it (the physics world) updates only what changed. `slot` is the watcher's own.
// Once told of a move, a watcher may hear nothing of the next ones until it calls
// Transform::WatcherCaughtUp(): it is expected to keep the slot in a list till then.
class TransformWatcher {
public:
    virtual void TransformChanged(Transform& t, uint32_t slot) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of an object relative to its parent. Every
// GameObject has exactly one, made with it. World values are derived lazily and
// cached until this transform or a parent changes.
class Transform : public Component {
public:
    // Provided, not defaulted: every member has its initialiser, and a provided
    // constructor spares make_unique the zero fill of fresh memory before them.
    Transform() {}  // NOLINT(modernize-use-equals-default)
    Vector3 LocalPosition() const { return localPosition; }
    Quaternion LocalRotation() const { return localRotation; }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 LocalEulerAngles() const { return QuaternionToEuler(localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerToQuaternion(degrees)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 EulerAngles() const { return QuaternionToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerToQuaternion(degrees)); }
    // Approximate world scale (exact without skew).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vec3::Forward; }
    Vector3 Right() const { return Rotation() * Vec3::Right; }
    Vector3 Up() const { return Rotation() * Vec3::Up; }
    // The assigned direction is normalised.
    void SetForward(const Vector3& f);

    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vec3::Up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vec3::Up) { LookAt(target.Position(), worldUp); }
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const Vector3& eulerDegrees);  // about local axes

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;
    Vector3 TransformVector(const Vector3& local) const;
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    Transform* Parent() const { return parent; }
    // worldPositionStays keeps the world placement; otherwise the local values stay.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* Find(const std::string& path) const;  // "Child/Grandchild"
    bool IsChildOf(const Transform& other) const;
    Transform& Root();
    void DetachChildren();

    // Changes on every change of this transform's world placement, so followers can
    // cache: the latest change stamp of this transform and its parents.
    uint64_t Version() const;

    // One watcher per transform; copies of the object are not watched.
    void SetWatcher(TransformWatcher* w, uint32_t slot = 0) {
        watcher = w;
        watchSlot = slot;
        WatcherCaughtUp();
    }
    TransformWatcher* Watcher() const { return watcher; }
    uint32_t WatchSlot() const { return watchSlot; }
    void NotifyWatcher() {
        if (watcher) watcher->TransformChanged(*this, watchSlot);
    }
    // The watcher has taken this transform off its list of changed ones: the next
    // move tells it again.
    void WatcherCaughtUp();

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void MarkSubtreeDirty();
    void UpdateWorld() const;

    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    size_t rootSlot = 0;  // place in the scene's root list while this has no parent

    mutable Matrix4 world{1.0f};
    mutable Quaternion worldRotation{1, 0, 0, 0};
    uint64_t version = 0;
    TransformWatcher* watcher = nullptr;
    uint32_t watchSlot = 0;
    // Beside the slot, in its padding: a transform is then 256 bytes, four whole
    // cache lines, instead of 264 (a pooled 272), and a copy writes less.
    mutable bool dirty = true;
    // This transform and every one below it are dirty and have told their watchers
    // since those last caught up: marking it again needs no walk down. An animator
    // turning a rig's bones from the hips outwards would otherwise walk each limb
    // once for every bone above it.
    mutable bool toldBelow = false;
};

}  // namespace engine
