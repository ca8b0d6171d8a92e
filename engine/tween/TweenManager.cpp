#include "engine/tween/TweenManager.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

using tween_detail::Cold;
using tween_detail::Hot;
using tween_detail::Kind;
using tween_detail::Pack;
using tween_detail::Unpack;

namespace {

constexpr uint8_t kInUse = 1;
constexpr uint8_t kDead = 2;
constexpr uint8_t kStarted = 4;
constexpr uint8_t kSpeedBased = 8;
constexpr uint8_t kFromGiven = 16;
constexpr uint8_t kHasUpdate = 32;
constexpr float kEndSlack = 1e-5f;  // fraction of a play

// Exact at both ends; `whole` adds finished repetitions of an incremental loop.
inline float Mix(float a, float b, float k, float whole) {
    if (whole == 0) return (1 - k) * a + k * b;
    return a + (b - a) * (k + whole);
}

inline Vector3 Mix3(const Hot& h, float k, float whole) {
    return {Mix(h.from[0], h.to[0], k, whole), Mix(h.from[1], h.to[1], k, whole), Mix(h.from[2], h.to[2], k, whole)};
}

inline Quaternion Turn(const Hot& h, float k) {
    if (k == 0) return Unpack<Quaternion>(h.from);
    if (k == 1) return Unpack<Quaternion>(h.to);
    return Slerp(Unpack<Quaternion>(h.from), Unpack<Quaternion>(h.to), k);
}

inline Transform& TransformOf(const Hot& h) { return *static_cast<Transform*>(h.target->object); }

// The punch envelope: p1 is the elasticity (how far it swings past the start,
// 0..1), p0 the number of whole swings. Zero at both ends.
inline float PunchOffset(const Hot& h, float k) {
    float s = std::sin(k * h.p0 * 2 * std::numbers::pi_v<float>);
    if (s < 0) s *= h.p1;
    return s * (1 - k);
}

inline Vector3 JumpPoint(const Hot& h, float k, float whole) {
    Vector3 p = Mix3(h, k, whole);
    if (k <= 0 || k >= 1) return p;
    float s = k * h.p1;
    s -= std::floor(s);
    p.y += h.p0 * 4 * s * (1 - s);
    return p;
}

float Span(const float* a, const float* b, int n) {
    float sum = 0;
    for (int i = 0; i < n; ++i) sum += (b[i] - a[i]) * (b[i] - a[i]);
    return std::sqrt(sum);
}

float AngleBetween(const float* a, const float* b) {
    Quaternion qa = Unpack<Quaternion>(a), qb = Unpack<Quaternion>(b);
    float d = std::fabs(glm::dot(qa, qb));
    return 2 * std::acos(Clamp(d, 0, 1)) * 180 / std::numbers::pi_v<float>;
}

// Units (or degrees) a tween covers in one play, for speed-based tweens.
float Distance(const Hot& h) {
    switch (h.kind) {
        case Kind::Float:
        case Kind::PositionAxis:
        case Kind::LocalPositionAxis: return std::fabs(h.to[0] - h.from[0]);
        case Kind::Vector2: return Span(h.from, h.to, 2);
        case Kind::Color:
        case Kind::ColorAlpha: return Span(h.from, h.to, 4);
        case Kind::Quaternion:
        case Kind::Rotation:
        case Kind::LocalRotation:
        case Kind::LookAt: return AngleBetween(h.from, h.to);
        case Kind::PunchPosition:
        case Kind::PunchScale: {
            float zero[3] = {};
            return Span(zero, h.to, 3);
        }
        default: return Span(h.from, h.to, 3);
    }
}

}  // namespace

// ---- Handle -------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* h = manager ? manager->Find(index, generation) : nullptr) h->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* h = manager ? manager->Find(index, generation) : nullptr) h->delay = seconds > 0 ? seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* h = manager ? manager->Find(index, generation) : nullptr) {
        h->loops = loops < 0 ? -1 : (loops < 1 ? 1 : loops);
        h->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    auto* h = manager ? manager->Find(index, generation) : nullptr;
    if (!h || (h->flags & kStarted)) return *this;
    if (speedBased) h->flags |= kSpeedBased;
    else h->flags &= static_cast<uint8_t>(~kSpeedBased);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
    if (manager && manager->Find(index, generation)) manager->ColdAt(index).onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(TweenCallback callback) {
    auto* h = manager ? manager->Find(index, generation) : nullptr;
    if (!h) return *this;
    h->flags |= kHasUpdate;
    manager->ColdAt(index).onUpdate = std::move(callback);
    return *this;
}

bool TweenHandle::IsActive() const { return manager && manager->Find(index, generation); }

void TweenHandle::Kill(bool complete) {
    auto* h = manager ? manager->Find(index, generation) : nullptr;
    if (!h) return;
    if (complete) manager->Finish(index);
    else manager->MarkDead(*h);
}

float TweenHandle::Duration() const {
    auto* h = manager ? manager->Find(index, generation) : nullptr;
    if (!h || ((h->flags & kSpeedBased) && !(h->flags & kStarted))) return 0;
    return h->duration;
}

// ---- Manager ------------------------------------------------------------------

TweenManager::TweenManager() { killScratch.resize(4); }

TweenManager::~TweenManager() {
    for (uint32_t i : active) Free(i);
    active.clear();
}

void TweenManager::Reserve(size_t count) {
    while (hot.size() * kChunkSize < count) Grow();
}

void TweenManager::Grow() {
    uint32_t base = static_cast<uint32_t>(hot.size() * kChunkSize);
    hot.push_back(std::make_unique<HotChunk>());
    cold.push_back(std::make_unique<ColdChunk>());
    size_t total = hot.size() * kChunkSize;
    // Everything that grows with the number of tweens grows here, never in Create.
    freeSlots.reserve(total);
    active.reserve(total);
    spare.reserve(total);
    doomed.reserve(total);
    for (uint32_t j = kChunkSize; j-- > 0;) freeSlots.push_back(base + j);
}

Hot* TweenManager::Find(uint32_t index, uint32_t generation) {
    if (index >= hot.size() * kChunkSize) return nullptr;
    Hot& h = HotAt(index);
    if (h.generation != generation || (h.flags & (kInUse | kDead)) != kInUse) return nullptr;
    return &h;
}

const Hot* TweenManager::Find(uint32_t index, uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(index, generation);
}

TweenHandle TweenManager::Create(Kind kind, Object& target, float duration, const float* to,
                                 tween_detail::Setter setter, tween_detail::Getter getter) {
    if (freeSlots.empty()) Grow();
    uint32_t i = freeSlots.back();
    freeSlots.pop_back();
    Hot& h = HotAt(i);
    h.target = target.GetAnchor();
    h.target->Retain();
    h.elapsed = 0;
    h.delay = 0;
    h.duration = duration;
    h.invDuration = 0;
    h.kind = kind;
    // Jumps and punches carry their own shape over time; easing would bend it.
    bool shaped = kind == Kind::Jump || kind == Kind::LocalJump || kind == Kind::PunchPosition || kind == Kind::PunchScale;
    h.ease = shaped ? Ease::Linear : DefaultEase;
    h.loopType = LoopType::Restart;
    h.flags = kInUse;
    h.loops = 1;
    h.p0 = h.p1 = 0;
    for (int c = 0; c < 4; ++c) {
        h.from[c] = 0;
        h.to[c] = to ? to[c] : 0;
    }
    h.setter = std::move(setter);
    ColdAt(i).getter = std::move(getter);
    active.push_back(i);
    ++liveCount;
    return TweenHandle(this, i, h.generation);
}

void TweenManager::SetFrom(const TweenHandle& handle, const float* from) {
    Hot* h = Find(handle.index, handle.generation);
    if (!h || handle.manager != this) return;
    for (int c = 0; c < 4; ++c) h->from[c] = from[c];
    h->flags |= kFromGiven;
}

void TweenManager::SetParameters(const TweenHandle& handle, float p0, float p1) {
    Hot* h = Find(handle.index, handle.generation);
    if (!h || handle.manager != this) return;
    h->p0 = p0;
    h->p1 = p1;
}

void TweenManager::Free(uint32_t index) {
    Hot& h = HotAt(index);
    if (!(h.flags & kInUse)) return;
    if (!(h.flags & kDead)) --liveCount;
    h.flags = 0;
    ++h.generation;
    h.setter.Reset();
    Cold& c = ColdAt(index);
    c.getter.Reset();
    c.onComplete.Reset();
    c.onUpdate.Reset();
    Anchor* a = h.target;
    h.target = nullptr;
    freeSlots.push_back(index);
    if (a) a->Release();
}

void TweenManager::MarkDead(Hot& h) {
    if (h.flags & kDead) return;
    h.flags |= kDead;
    --liveCount;
}

void TweenManager::Begin(Hot& h, uint32_t index) {
    h.flags |= kStarted;
    switch (h.kind) {
        case Kind::Float:
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Color:
        case Kind::Quaternion:
            if (!(h.flags & kFromGiven)) {
                Cold& c = ColdAt(index);
                if (c.getter) c.getter(h.from);
                else for (int i = 0; i < 4; ++i) h.from[i] = h.to[i];
            }
            break;
        case Kind::ColorAlpha: {
            Cold& c = ColdAt(index);
            if (c.getter) c.getter(h.from);
            for (int i = 0; i < 3; ++i) h.to[i] = h.from[i];
            break;
        }
        case Kind::Position:
        case Kind::Jump: Pack(TransformOf(h).Position(), h.from); break;
        case Kind::LocalPosition:
        case Kind::LocalJump:
        case Kind::PunchPosition: Pack(TransformOf(h).LocalPosition(), h.from); break;
        case Kind::PositionAxis: h.from[0] = TransformOf(h).Position()[static_cast<int>(h.p0)]; break;
        case Kind::LocalPositionAxis: h.from[0] = TransformOf(h).LocalPosition()[static_cast<int>(h.p0)]; break;
        case Kind::Rotation: Pack(TransformOf(h).Rotation(), h.from); break;
        case Kind::LocalRotation: Pack(TransformOf(h).LocalRotation(), h.from); break;
        case Kind::RotationEuler: Pack(TransformOf(h).EulerAngles(), h.from); break;
        case Kind::LocalRotationEuler: Pack(TransformOf(h).LocalEulerAngles(), h.from); break;
        case Kind::LookAt: {
            Transform& t = TransformOf(h);
            Quaternion now = t.Rotation();
            Vector3 dir = Unpack<Vector3>(h.to) - t.Position();
            Pack(now, h.from);
            Pack(glm::dot(dir, dir) > 1e-12f ? LookRotation(dir) : now, h.to);
            h.kind = Kind::Rotation;
            break;
        }
        case Kind::LocalScale:
        case Kind::PunchScale: Pack(TransformOf(h).LocalScale(), h.from); break;
    }
    if (h.flags & kSpeedBased) h.duration = h.duration > 0 ? Distance(h) / h.duration : 0;
    if (h.kind == Kind::PunchPosition || h.kind == Kind::PunchScale)
        h.p0 = std::max(1.0f, std::round(h.p0 * h.duration));  // vibrato per second -> whole swings
    h.invDuration = h.duration > 0 ? 1 / h.duration : 0;
}

void TweenManager::Apply(Hot& h, float k, float whole) {
    float v[4];
    auto mixN = [&](int n) {
        for (int i = 0; i < n; ++i) v[i] = Mix(h.from[i], h.to[i], k, whole);
    };
    switch (h.kind) {
        case Kind::Float: mixN(1); break;
        case Kind::Vector2: mixN(2); break;
        case Kind::Vector3: mixN(3); break;
        case Kind::Color:
        case Kind::ColorAlpha: mixN(4); break;
        case Kind::Quaternion: Pack(Turn(h, k), v); break;
        case Kind::Position: TransformOf(h).SetPosition(Mix3(h, k, whole)); return;
        case Kind::LocalPosition: TransformOf(h).SetLocalPosition(Mix3(h, k, whole)); return;
        case Kind::PositionAxis: {
            Transform& t = TransformOf(h);
            Vector3 p = t.Position();
            p[static_cast<int>(h.p0)] = Mix(h.from[0], h.to[0], k, whole);
            t.SetPosition(p);
            return;
        }
        case Kind::LocalPositionAxis: {
            Transform& t = TransformOf(h);
            Vector3 p = t.LocalPosition();
            p[static_cast<int>(h.p0)] = Mix(h.from[0], h.to[0], k, whole);
            t.SetLocalPosition(p);
            return;
        }
        case Kind::Jump: TransformOf(h).SetPosition(JumpPoint(h, k, whole)); return;
        case Kind::LocalJump: TransformOf(h).SetLocalPosition(JumpPoint(h, k, whole)); return;
        case Kind::Rotation:
        case Kind::LookAt: TransformOf(h).SetRotation(Turn(h, k)); return;
        case Kind::LocalRotation: TransformOf(h).SetLocalRotation(Turn(h, k)); return;
        case Kind::RotationEuler: TransformOf(h).SetRotation(EulerToQuaternion(Mix3(h, k, whole))); return;
        case Kind::LocalRotationEuler: TransformOf(h).SetLocalRotation(EulerToQuaternion(Mix3(h, k, whole))); return;
        case Kind::LocalScale: TransformOf(h).SetLocalScale(Mix3(h, k, whole)); return;
        case Kind::PunchPosition:
            TransformOf(h).SetLocalPosition(Unpack<Vector3>(h.from) + Unpack<Vector3>(h.to) * PunchOffset(h, k));
            return;
        case Kind::PunchScale:
            TransformOf(h).SetLocalScale(Unpack<Vector3>(h.from) + Unpack<Vector3>(h.to) * PunchOffset(h, k));
            return;
    }
    h.setter(v);
}

void TweenManager::ApplyFinal(Hot& h) {
    float whole = 0;
    bool backwards = false;
    if (h.loops > 0) {
        whole = static_cast<float>(h.loops - 1);
        backwards = h.loopType == LoopType::Yoyo && ((h.loops - 1) & 1);
    } else if (h.invDuration > 0) {
        whole = std::floor((h.elapsed - h.delay) * h.invDuration);
    }
    Apply(h, backwards ? 0 : 1, h.loopType == LoopType::Incremental ? whole : 0);
}

bool TweenManager::Advance(uint32_t index, float dt) {
    Hot& h = HotAt(index);
    h.elapsed += dt;
    if (h.elapsed < h.delay) return false;
    if (!(h.flags & kStarted)) Begin(h, index);
    bool finished = false;
    float t = (h.elapsed - h.delay) * h.invDuration;
    // Frame times summed in floats fall a hair short of whole durations; that
    // hair must not cost a whole extra frame.
    if (h.invDuration == 0 || (h.loops > 0 && t >= static_cast<float>(h.loops) - kEndSlack)) {
        ApplyFinal(h);
        finished = true;
    } else if (t < 1) {
        Apply(h, Evaluate(h.ease, t), 0);
    } else {
        float whole = std::floor(t);
        if (h.loops < 0 && h.loopType != LoopType::Incremental && whole >= 2) {
            // Endless loops drop pairs of finished repetitions so the clock keeps its precision.
            float pairs = std::floor(whole / 2) * 2;
            h.elapsed -= pairs * h.duration;
            whole -= pairs;
        }
        float local = t - std::floor(t);
        bool backwards = h.loopType == LoopType::Yoyo && (static_cast<int64_t>(whole) & 1);
        Apply(h, Evaluate(h.ease, backwards ? 1 - local : local), h.loopType == LoopType::Incremental ? whole : 0);
    }
    if (h.flags & kHasUpdate) {
        Cold& c = ColdAt(index);
        if (c.onUpdate) c.onUpdate();
    }
    return finished;
}

void TweenManager::RunCompletion(uint32_t index) {
    Cold& c = ColdAt(index);
    if (!c.onComplete) return;
    // Moved out first: the completion may start tweens, kill this target or free records.
    TweenCallback call = std::move(c.onComplete);
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError("tween completion failed: {}", e.what());
    }
}

void TweenManager::Finish(uint32_t index) {
    Hot& h = HotAt(index);
    if ((h.flags & (kInUse | kDead)) != kInUse) return;
    if (!h.target->object) {
        MarkDead(h);
        return;
    }
    try {
        if (!(h.flags & kStarted)) Begin(h, index);
        ApplyFinal(h);
    } catch (const std::exception& e) {
        Debug::LogError("tween stopped: {}", e.what());
        MarkDead(h);
        return;
    }
    MarkDead(h);
    RunCompletion(index);
}

void TweenManager::AfterUpdate(float dt) {
    stepping = true;
    spare.clear();
    const size_t n = active.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = active[i];
        Hot& h = HotAt(index);
        if ((h.flags & kDead) || !h.target->object) {
            MarkDead(h);
            doomed.push_back(index);
            continue;
        }
        bool finished = false;
        try {
            finished = Advance(index, dt);
        } catch (const std::exception& e) {
            Debug::LogError("tween stopped: {}", e.what());
            MarkDead(h);
        }
        if (h.flags & kDead) {  // killed by its own step callback, or failed
            doomed.push_back(index);
        } else if (finished) {
            MarkDead(h);
            RunCompletion(index);
            doomed.push_back(index);
        } else {
            spare.push_back(index);
        }
    }
    // Tweens made during this frame's callbacks take their first step next frame.
    for (size_t i = n; i < active.size(); ++i) spare.push_back(active[i]);
    active.swap(spare);
    stepping = false;
    for (uint32_t index : doomed) Free(index);
    doomed.clear();
}

int TweenManager::Kill(const Object& target, bool complete) {
    const Anchor* anchor = target.GetAnchor();
    const size_t depth = static_cast<size_t>(killDepth);
    if (depth >= killScratch.size()) killScratch.resize(depth + 1);
    killScratch[depth].clear();
    for (uint32_t index : active) {
        const Hot& h = HotAt(index);
        if (h.target == anchor && (h.flags & (kInUse | kDead)) == kInUse) killScratch[depth].push_back(index);
    }
    ++killDepth;
    int count = 0;
    // Indexed, not by reference: a nested Kill may grow killScratch.
    for (size_t j = 0; j < killScratch[depth].size(); ++j) {
        uint32_t index = killScratch[depth][j];
        Hot& h = HotAt(index);
        if ((h.flags & (kInUse | kDead)) != kInUse) continue;  // already stopped by a completion before it
        ++count;
        if (complete) Finish(index);
        else MarkDead(h);
    }
    --killDepth;
    return count;
}

void TweenManager::KillAll() {
    for (uint32_t index : active) MarkDead(HotAt(index));
    if (stepping) return;  // freed when the frame's loop ends
    for (uint32_t index : active) Free(index);
    active.clear();
}

void TweenManager::SceneUnloading(Scene&) { KillAll(); }

bool TweenManager::IsTweening(const Object& target) const {
    const Anchor* anchor = target.GetAnchor();
    for (uint32_t index : active) {
        const Hot& h = HotAt(index);
        if (h.target == anchor && (h.flags & (kInUse | kDead)) == kInUse) return true;
    }
    return false;
}

}  // namespace engine
