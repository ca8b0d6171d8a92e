/*
 * Keeps local placement as the source of truth and derives the world matrix and rotation from it
 * on demand. Local setters store a value, then MarkDirty stamps this transform and flags its
 * subtree; the first world read afterwards recomputes through UpdateWorld, which brings the
 * parents up to date first. World setters convert into the parent's space and go through the local
 * ones. SetParent relinks the hierarchy, together with the scene's root list, before hooks and
 * scene refreshes see it.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
uint64_t versionCounter = 0;
}

// Only the transform that moved takes a new stamp; Version() reads its parents'
// stamps too, so what hangs below changes its version without being walked.
void Transform::MarkDirty() {
    version = ++versionCounter;
    MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
    // An earlier walk already flagged and notified everything below, and nothing there has been
    // read or caught up since. The claim is set after the children's own, so it holds for the
    // whole subtree.
    if (toldBelow) return;
    dirty = true;
    NotifyWatcher();
    for (Transform* c : children) c->MarkSubtreeDirty();
    toldBelow = true;
}

// Reading a world value cleans every dirty parent first, so no parent is left
// claiming a dirty subtree; a watcher catching up has to clear the claims itself.
void Transform::WatcherCaughtUp() {
    // A parent claims only after its children have, so the climb can end at the first transform
    // without a claim.
    for (Transform* t = this; t && t->toldBelow; t = t->parent) t->toldBelow = false;
}

void Transform::UpdateWorld() const {
    if (!dirty) return;
    // translate · rotate · scale without the two full matrix products, which only
    // added zeros: every non-zero value comes out the same, and the position bit for
    // bit (`+ 0.0f` turns -0 into +0 as they did).
    Matrix4 local = glm::mat4_cast(localRotation);
    // Scaling the rotation's columns equals multiplying by a scale matrix on the right: a scale of
    // (2, 1, 1) doubles only the first column.
    local[0] *= localScale.x;
    local[1] *= localScale.y;
    local[2] *= localScale.z;
    local[3] = Vector4(localPosition + 0.0f, 1.0f);
    if (parent) {
        world = parent->LocalToWorldMatrix() * local;
        // Composed from quaternions rather than read back from the matrix, so scale cannot distort
        // it; normalising stops rounding errors from piling up down a deep hierarchy.
        worldRotation = glm::normalize(parent->Rotation() * localRotation);
    } else {
        world = local;
        worldRotation = localRotation;
    }
    dirty = false;
    toldBelow = false;
}

// All transforms draw stamps from one growing counter, so a later change anywhere up the chain
// exceeds every earlier stamp: own 5 and parent 9 give 9, and moving the parent again gives at
// least 10.
uint64_t Transform::Version() const {
    uint64_t v = version;
    for (const Transform* t = parent; t; t = t->parent) v = std::max(v, t->version);
    return v;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition = p;
    MarkDirty();
}
// Normalised on entry because UpdateWorld turns it straight into a matrix, which is a pure
// rotation only for a unit quaternion.
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale = s;
    MarkDirty();
}
// Sets both under one stamp and one walk of the subtree, where two separate setters would take two
// stamps.
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition = p;
    localRotation = glm::normalize(q);
    MarkDirty();
}

const Matrix4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return world;
}
Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

Vector3 Transform::Position() const { return Vector3(LocalToWorldMatrix()[3]); }
Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation;
}

// With an unrotated parent at (10, 0, 0) scaled by 2, world (14, 0, 0) is stored as local (2, 0,
// 0).
void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies axis by axis and ignores rotation between levels: under a parent scaled (2, 1, 1), a
// unit child turned 90 degrees about z still reports (2, 1, 1), although its y axis is the
// stretched one.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale;
    for (const Transform* t = parent; t; t = t->parent) s *= t->localScale;
    return s;
}

void Transform::SetForward(const Vector3& f) { SetRotation(LookRotation(f, Vec3::Up)); }

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    Vector3 dir = worldPoint - Position();
    if (glm::length(dir) < 1e-6f) return;  // looking at itself: keep the rotation
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::Rotate(const Vector3& eulerDegrees) {
    SetLocalRotation(localRotation * EulerToQuaternion(eulerDegrees));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}
// Inverts the matrix on every call, and needs a non-zero scale on each axis from here up to the
// root for an inverse to exist.
Vector3 Transform::InverseTransformPoint(const Vector3& worldPoint) const {
    return Vector3(glm::inverse(LocalToWorldMatrix()) * Vector4(worldPoint, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(const Vector3& w) const { return glm::inverse(Rotation()) * w; }
// The zero w drops translation but keeps scale: at scale 2 a unit vector comes out with length 2,
// while TransformDirection keeps it at 1.
Vector3 Transform::TransformVector(const Vector3& local) const {
    return Vector3(LocalToWorldMatrix() * Vector4(local, 0.0f));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    for (Transform* t = newParent; t; t = t->parent) {
        if (t != this) continue;
        // Refused whole, so the hierarchy never holds a loop.
        Debug::LogError("{} cannot be put under {}: an object cannot hang from itself or its own children",
                        GetGameObject().Name(), newParent->GetGameObject().Name());
        return;
    }
    // Read before relinking, while the old parents still define the world placement.
    Vector3 wp = Position();
    Quaternion wr = Rotation();
    Vector3 ws = LossyScale();

    Scene& scene = GetGameObject().GetScene();
    if (parent) {
        auto& sib = parent->children;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else {
        scene.RemoveRoot(*this);
    }
    parent = newParent;
    if (parent) parent->children.push_back(this);
    else scene.AddRoot(*this);

    if (worldPositionStays) {
        if (parent) {
            localPosition = parent->InverseTransformPoint(wp);
            localRotation = glm::normalize(glm::inverse(parent->Rotation()) * wr);
            Vector3 ps = parent->LossyScale();
            // A world scale of 6 under a parent scale of 2 becomes 3; an axis the parent flattens
            // to 0 cannot be divided, so it gets 0.
            localScale = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            localPosition = wp;
            localRotation = wr;
            localScale = ws;
        }
    }
    // Waits until the links and local values are final, since it notifies watchers.
    MarkDirty();
    const auto& components = GetGameObject().Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        // Guarded one by one, so a hook that throws stops neither the remaining components nor the
        // refreshes below.
        Scene::Guard(c, "OnTransformParentChanged", [&c] { c.OnTransformParentChanged(); });
    }
    scene.RefreshSubtree(GetGameObject());
    scene.RefreshDormancy(GetGameObject());
}

int Transform::GetSiblingIndex() const {
    // Roots() closes gaps left by removed roots first, so the index counts only present ones.
    const auto& sib = parent ? parent->children : GetGameObject().GetScene().Roots();
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) {
        GetGameObject().GetScene().MoveRoot(*this, index);
        return;
    }
    auto& sib = parent->children;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // Clamped after removal, so the index is the final place: in A, B, C, moving A to 2 gives B,
    // C, A, and so does 99.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// Takes the first child matching each part and never backtracks, so with two children named alike
// only the first is searched further. An empty part, as after a trailing slash, looks for a child
// with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : current->children)
            if (c->GetGameObject().Name() == part) {
                next = c;
                break;
            }
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

// Counts a transform as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &other) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return *t;
}

// SetParent removes each child from this list, which ends the loop; going from the back spares
// shifting the rest, and detaches the last child first.
void Transform::DetachChildren() {
    while (!children.empty()) children.back()->SetParent(nullptr, true);
}

}  // namespace engine
