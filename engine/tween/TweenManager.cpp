/*
 * Runs tweens from a pool of slots, each with a Hot record for the steady step and a Rest record
 * for the remainder. Create takes a slot and lists it in `active`; AfterUpdate then moves every
 * listed tween on through Advance, which leaves starts and ends of plays to AdvanceSlow. Begin
 * reads the start values at the first step after the delay, and Apply writes the mixed value to
 * the target. Stopping a tween only marks it dead; Free recycles the slot later, so callbacks may
 * create and kill tweens during the loop. Handles reach records through Find, which rejects
 * outdated ones.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

using tween_detail::Rest;
using tween_detail::Hot;
using tween_detail::Kind;
using tween_detail::Pack;
using tween_detail::Unpack;

namespace {

constexpr uint8_t kInUse = 1;
// Stopped, but the slot is still taken and its callbacks still exist until Free.
constexpr uint8_t kDead = 2;
// Begin has run; from here on the delay and the speed setting can no longer change.
constexpr uint8_t kStarted = 4;
constexpr uint8_t kSpeedBased = 8;
constexpr uint8_t kFromGiven = 16;
// Kept in the Hot record so that Advance needs no look at Rest when there is no step callback.
constexpr uint8_t kHasUpdate = 32;
constexpr float kEndSlack = 1e-5f;  // fraction of a play

// Exact at both ends; `whole` adds finished repetitions of an incremental loop.
inline float Mix(float a, float b, float k, float whole) {
    // The weighted form returns exactly a at 0 and b at 1. With repetitions, a = 2, b = 5, k = 1
    // and whole = 2 give 2 + 3 * 3 = 11.
    if (whole == 0) return (1 - k) * a + k * b;
    return a + (b - a) * (k + whole);
}

inline Vector3 Mix3(const Rest& h, float k, float whole) {
    return {Mix(h.from[0], h.to[0], k, whole), Mix(h.from[1], h.to[1], k, whole), Mix(h.from[2], h.to[2], k, whole)};
}

// Takes no repetition count, so an incremental loop turns through the same arc each time. The ends
// skip Slerp and its rounding.
inline Quaternion Turn(const Rest& h, float k) {
    if (k == 0) return Unpack<Quaternion>(h.from);
    if (k == 1) return Unpack<Quaternion>(h.to);
    return Slerp(Unpack<Quaternion>(h.from), Unpack<Quaternion>(h.to), k);
}

inline Transform& TransformOf(const Hot& h) { return *static_cast<Transform*>(h.target->object); }

// The punch envelope: p1 is the elasticity (how far it swings past the start,
// 0..1), p0 the number of whole swings. Zero at both ends.
inline float PunchOffset(const Rest& h, float k) {
    float s = std::sin(k * h.p0 * 2 * std::numbers::pi_v<float>);
    if (s < 0) s *= h.p1;
    return s * (1 - k);
}

inline Vector3 JumpPoint(const Rest& h, float k, float whole) {
    Vector3 p = Mix3(h, k, whole);
    // Both ends return the plain mixed point, so the landing is on the ground line even if p1 is
    // not a whole number.
    if (k <= 0 || k >= 1) return p;
    // p1 is the number of arcs and p0 their height. With p1 = 2, k = 0.25 gives s = 0.5, and 4 *
    // 0.5 * 0.5 = 1 puts the point at full height.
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
    // q and -q are the same rotation, so the sign of the dot product is dropped; the clamp keeps
    // rounding above 1 from making acos return NaN.
    float d = std::fabs(glm::dot(qa, qb));
    return 2 * std::acos(Clamp(d, 0, 1)) * 180 / std::numbers::pi_v<float>;
}

// Units (or degrees) a tween covers in one play, for speed-based tweens.
float Distance(Kind kind, const Rest& h) {
    switch (kind) {
        case Kind::Float:
        case Kind::PositionAxis:
        case Kind::LocalPositionAxis: return std::fabs(h.to[0] - h.from[0]);
        case Kind::Vector2: return Span(h.from, h.to, 2);
        case Kind::Color:
        // Begin has copied the colour channels from start to end by now, so only alpha adds to the
        // length.
        case Kind::ColorAlpha: return Span(h.from, h.to, 4);
        case Kind::Quaternion:
        case Kind::Rotation:
        case Kind::LocalRotation:
        case Kind::LookAt: return AngleBetween(h.from, h.to);
        case Kind::PunchPosition:
        case Kind::PunchScale: {
            // A punch stores an offset in `to`, not an end point, so its length is measured from
            // zero.
            float zero[3] = {};
            return Span(zero, h.to, 3);
        }
        default: return Span(h.from, h.to, 3);
    }
}

}  // namespace

// ---- Handle -------------------------------------------------------------------

// ---- Handle -------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* h = manager ? manager->Find(index, generation) : nullptr) h->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    auto* h = manager ? manager->Find(index, generation) : nullptr;
    // A delay is negative elapsed time: 0.5 seconds becomes -0.5, and Advance does nothing until
    // the sum reaches zero. Time beyond zero counts towards the first play.
    if (h && !(h->flags & kStarted)) h->elapsed = seconds > 0 ? -seconds : 0;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* h = manager ? manager->Find(index, generation) : nullptr) {
        // Any negative count means endless and is stored as -1; zero becomes one play.
        manager->RestAt(index).loops = loops < 0 ? -1 : (loops < 1 ? 1 : loops);
        h->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    auto* h = manager ? manager->Find(index, generation) : nullptr;
    // Begin turns the speed into a duration once, so a later switch would misread the stored
    // number.
    if (!h || (h->flags & kStarted)) return *this;
    if (speedBased) h->flags |= kSpeedBased;
    else h->flags &= static_cast<uint8_t>(~kSpeedBased);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
    if (manager && manager->Find(index, generation)) manager->RestAt(index).onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(TweenCallback callback) {
    auto* h = manager ? manager->Find(index, generation) : nullptr;
    if (!h) return *this;
    // Set even for an empty callback, which is why the steps also test onUpdate itself before
    // calling it.
    h->flags |= kHasUpdate;
    manager->RestAt(index).onUpdate = std::move(callback);
    return *this;
}

bool TweenHandle::IsActive() const { return manager && manager->Find(index, generation); }

// With `complete` the tween jumps to its final value and runs its completion; without it, the
// target stays where it is and no completion runs. The handle is inactive afterwards in both
// cases.
void TweenHandle::Kill(bool complete) {
    auto* h = manager ? manager->Find(index, generation) : nullptr;
    if (!h) return;
    if (complete) manager->Finish(index);
    else manager->MarkDead(*h);
}

float TweenHandle::Duration() const {
    auto* h = manager ? manager->Find(index, generation) : nullptr;
    // Until a speed-based tween starts, the field holds its speed and the real duration is
    // unknown, so 0 is returned.
    if (!h || ((h->flags & kSpeedBased) && !(h->flags & kStarted))) return 0;
    return manager->RestAt(index).duration;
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

// Adds one chunk. Chunks are held by pointer, so references to existing records stay valid when a
// callback creates tweens in the middle of a step.
void TweenManager::Grow() {
    uint32_t base = static_cast<uint32_t>(hot.size() * kChunkSize);
    hot.push_back(std::make_unique<HotChunk>());
    rest.push_back(std::make_unique<RestChunk>());
    size_t total = hot.size() * kChunkSize;
    // Everything that grows with the number of tweens grows here, never in Create.
    freeSlots.reserve(total);
    active.reserve(total);
    doomed.reserve(total);
    // Pushed from high to low, so the lowest index of the new chunk is handed out first.
    for (uint32_t j = kChunkSize; j-- > 0;) freeSlots.push_back(base + j);
}

Hot* TweenManager::Find(uint32_t index, uint32_t generation) {
    if (index >= hot.size() * kChunkSize) return nullptr;
    Hot& h = HotAt(index);
    // A recycled slot has a new generation, and a dead one awaiting Free fails the flag test;
    // either way an old handle finds nothing.
    if (RestAt(index).generation != generation || (h.flags & (kInUse | kDead)) != kInUse) return nullptr;
    return &h;
}

const Hot* TweenManager::Find(uint32_t index, uint32_t generation) const {
    return const_cast<TweenManager*>(this)->Find(index, generation);
}

// Reads four floats from `to`, whatever the kind, or uses zeros when it is null. The start values
// are not read here but in Begin.
TweenHandle TweenManager::Create(Kind kind, Object& target, float duration, const float* to,
                                 tween_detail::Setter setter, tween_detail::Getter getter) {
    if (freeSlots.empty()) Grow();
    uint32_t i = freeSlots.back();
    freeSlots.pop_back();
    Hot& h = HotAt(i);
    Rest& r = RestAt(i);
    h.target = target.GetAnchor();
    // Held until Free, because each step reads target->object to learn whether the target still
    // exists.
    h.target->Retain();
    h.elapsed = 0;
    h.invDuration = 0;
    h.played = 0;
    h.kind = kind;
    // Jumps and punches carry their own shape over time; easing would bend it.
    bool shaped = kind == Kind::Jump || kind == Kind::LocalJump || kind == Kind::PunchPosition || kind == Kind::PunchScale;
    h.ease = shaped ? Ease::Linear : DefaultEase;
    h.loopType = LoopType::Restart;
    h.flags = kInUse;
    h.setter = std::move(setter);
    r.duration = duration;
    r.loops = 1;
    r.p0 = r.p1 = 0;
    for (int c = 0; c < 4; ++c) {
        r.from[c] = 0;
        r.to[c] = to ? to[c] : 0;
    }
    r.getter = std::move(getter);
    active.push_back(i);
    ++liveCount;
    return TweenHandle(this, i, r.generation);
}

// Reads four floats. Begin honours the given start for the plain value kinds; for ColorAlpha and
// the Transform kinds it reads the start from the target anyway.
void TweenManager::SetFrom(const TweenHandle& handle, const float* from) {
    Hot* h = handle.manager == this ? Find(handle.index, handle.generation) : nullptr;
    if (!h) return;
    Rest& r = RestAt(handle.index);
    for (int c = 0; c < 4; ++c) r.from[c] = from[c];
    h->flags |= kFromGiven;
}

void TweenManager::SetParameters(const TweenHandle& handle, float p0, float p1) {
    if (handle.manager != this || !Find(handle.index, handle.generation)) return;
    Rest& r = RestAt(handle.index);
    r.p0 = p0;
    r.p1 = p1;
}

// Clearing the flags first makes a second Free of the same slot do nothing.
void TweenManager::Free(uint32_t index) {
    Hot& h = HotAt(index);
    if (!(h.flags & kInUse)) return;
    if (!(h.flags & kDead)) --liveCount;
    h.flags = 0;
    h.setter.Reset();
    Rest& r = RestAt(index);
    // Invalidates every handle to the tween that used this slot.
    ++r.generation;
    r.getter.Reset();
    r.onComplete.Reset();
    r.onUpdate.Reset();
    Anchor* a = h.target;
    h.target = nullptr;
    freeSlots.push_back(index);
    if (a) a->Release();
}

// Safe to repeat: liveCount drops once per tween. The callbacks are left alone because one of them
// may be running right now.
void TweenManager::MarkDead(Hot& h) {
    if (h.flags & kDead) return;
    h.flags |= kDead;
    --liveCount;
}

// Runs once per tween, on its first step or from Finish. The steps in here depend on their order:
// start values, then the duration that a speed needs them for, then the swings that need the
// duration.
void TweenManager::Begin(Hot& h, Rest& r) {
    h.flags |= kStarted;
    switch (h.kind) {
        case Kind::Float:
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Color:
        case Kind::Quaternion:
            if (!(h.flags & kFromGiven)) {
                if (r.getter) r.getter(r.from);
                else for (int i = 0; i < 4; ++i) r.from[i] = r.to[i];
            }
            break;
        case Kind::ColorAlpha:
            if (r.getter) r.getter(r.from);
            // Only alpha is animated; the other three channels keep the values read just now.
            for (int i = 0; i < 3; ++i) r.to[i] = r.from[i];
            break;
        case Kind::Position:
        case Kind::Jump: Pack(TransformOf(h).Position(), r.from); break;
        case Kind::LocalPosition:
        case Kind::LocalJump:
        case Kind::PunchPosition: Pack(TransformOf(h).LocalPosition(), r.from); break;
        // For the axis kinds p0 is the index of the component.
        case Kind::PositionAxis: r.from[0] = TransformOf(h).Position()[static_cast<int>(r.p0)]; break;
        case Kind::LocalPositionAxis: r.from[0] = TransformOf(h).LocalPosition()[static_cast<int>(r.p0)]; break;
        case Kind::Rotation: Pack(TransformOf(h).Rotation(), r.from); break;
        case Kind::LocalRotation: Pack(TransformOf(h).LocalRotation(), r.from); break;
        case Kind::RotationEuler: Pack(TransformOf(h).EulerAngles(), r.from); break;
        case Kind::LocalRotationEuler: Pack(TransformOf(h).LocalEulerAngles(), r.from); break;
        case Kind::LookAt: {
            Transform& t = TransformOf(h);
            Quaternion now = t.Rotation();
            // `to` holds the point to look at until now. It is turned into a rotation once, so the
            // tween doesn't follow a point or target that moves later.
            Vector3 dir = Unpack<Vector3>(r.to) - t.Position();
            Pack(now, r.from);
            // A point closer than about 1e-6 gives no usable direction, so the present rotation is
            // kept.
            Pack(glm::dot(dir, dir) > 1e-12f ? LookRotation(dir) : now, r.to);
            h.kind = Kind::Rotation;
            break;
        }
        case Kind::LocalScale:
        case Kind::PunchScale: Pack(TransformOf(h).LocalScale(), r.from); break;
    }
    // Copies for the float path of Advance; they must follow the switch, which may change both
    // ends.
    h.from0 = r.from[0];
    h.to0 = r.to[0];
    // The duration field holds the speed here: a distance of 10 at speed 5 becomes 2 seconds. No
    // distance or no speed gives 0, and the tween ends on this step.
    if (h.flags & kSpeedBased) r.duration = r.duration > 0 ? Distance(h.kind, r) / r.duration : 0;
    // Whole swings bring the sine back to zero at the end: 10 per second over 0.5 seconds is 5
    // swings, and 2 per second over 0.1 rounds to 0 and is raised to 1.
    if (h.kind == Kind::PunchPosition || h.kind == Kind::PunchScale)
        r.p0 = std::max(1.0f, std::round(r.p0 * r.duration));  // vibrato per second -> whole swings
    h.invDuration = r.duration > 0 ? 1 / r.duration : 0;
}

// Transform kinds write to the target and return; value kinds fill `v` and reach the setter at the
// end, with just the components of their kind filled in.
void TweenManager::Apply(Hot& h, Rest& r, float k, float whole) {
    float v[4];
    auto mixN = [&](int n) {
        for (int i = 0; i < n; ++i) v[i] = Mix(r.from[i], r.to[i], k, whole);
    };
    switch (h.kind) {
        case Kind::Float: mixN(1); break;
        case Kind::Vector2: mixN(2); break;
        case Kind::Vector3: mixN(3); break;
        case Kind::Color:
        case Kind::ColorAlpha: mixN(4); break;
        case Kind::Quaternion: Pack(Turn(r, k), v); break;
        case Kind::Position: TransformOf(h).SetPosition(Mix3(r, k, whole)); return;
        case Kind::LocalPosition: TransformOf(h).SetLocalPosition(Mix3(r, k, whole)); return;
        case Kind::PositionAxis: {
            Transform& t = TransformOf(h);
            // The position is read afresh so that the other two axes keep what other tweens or
            // game code gave them.
            Vector3 p = t.Position();
            p[static_cast<int>(r.p0)] = Mix(r.from[0], r.to[0], k, whole);
            t.SetPosition(p);
            return;
        }
        case Kind::LocalPositionAxis: {
            Transform& t = TransformOf(h);
            Vector3 p = t.LocalPosition();
            p[static_cast<int>(r.p0)] = Mix(r.from[0], r.to[0], k, whole);
            t.SetLocalPosition(p);
            return;
        }
        case Kind::Jump: TransformOf(h).SetPosition(JumpPoint(r, k, whole)); return;
        case Kind::LocalJump: TransformOf(h).SetLocalPosition(JumpPoint(r, k, whole)); return;
        case Kind::Rotation:
        case Kind::LookAt: TransformOf(h).SetRotation(Turn(r, k)); return;
        case Kind::LocalRotation: TransformOf(h).SetLocalRotation(Turn(r, k)); return;
        case Kind::RotationEuler: TransformOf(h).SetRotation(EulerToQuaternion(Mix3(r, k, whole))); return;
        case Kind::LocalRotationEuler: TransformOf(h).SetLocalRotation(EulerToQuaternion(Mix3(r, k, whole))); return;
        case Kind::LocalScale: TransformOf(h).SetLocalScale(Mix3(r, k, whole)); return;
        case Kind::PunchPosition:
            // The offset is added to the start, so a punch ends where it began.
            TransformOf(h).SetLocalPosition(Unpack<Vector3>(r.from) + Unpack<Vector3>(r.to) * PunchOffset(r, k));
            return;
        case Kind::PunchScale:
            TransformOf(h).SetLocalScale(Unpack<Vector3>(r.from) + Unpack<Vector3>(r.to) * PunchOffset(r, k));
            return;
    }
    h.setter(v);
}

// Finds the resting value from the index of the last play. Two yoyo plays end on a backward one,
// at the start value; three incremental plays end at the start plus three times the change. An
// endless tween that is completed goes to its end value.
void TweenManager::ApplyFinal(Hot& h, Rest& r) {
    int32_t last = r.loops > 0 ? r.loops - 1 : h.played;
    bool backwards = r.loops > 0 && h.loopType == LoopType::Yoyo && (last & 1);
    Apply(h, r, backwards ? 0 : 1, h.loopType == LoopType::Incremental ? static_cast<float>(last) : 0);
}

// The steady state, inline: a started tween inside one play. A float tween
// without a step callback reads nothing but its Hot line.
__attribute__((always_inline)) inline bool TweenManager::Advance(Hot& h, uint32_t index, float dt) {
    h.elapsed += dt;
    if (h.elapsed < 0) return false;
    float t = h.elapsed * h.invDuration;
    // Before Begin, invDuration is 0 and t means nothing, so the started flag is tested first.
    if (!(h.flags & kStarted) || h.invDuration == 0 || t >= 1 - kEndSlack) return AdvanceSlow(h, index);
    // Odd plays of a yoyo run the same curve with time reversed.
    bool backwards = h.loopType == LoopType::Yoyo && (h.played & 1);
    float k = Evaluate(h.ease, backwards ? 1 - t : t);
    float whole = h.loopType == LoopType::Incremental ? static_cast<float>(h.played) : 0;
    if (h.kind == Kind::Float) {
        float v = Mix(h.from0, h.to0, k, whole);
        h.setter(&v);
    } else {
        Apply(h, RestAt(index), k, whole);
    }
    if (h.flags & kHasUpdate) {
        Rest& r = RestAt(index);
        if (r.onUpdate) r.onUpdate();
    }
    return false;
}

// Starting, the end of a play and the end of the tween.
bool TweenManager::AdvanceSlow(Hot& h, uint32_t index) {
    Rest& r = RestAt(index);
    if (!(h.flags & kStarted)) Begin(h, r);
    bool finished = false;
    // A zero duration counts as a play already over.
    float t = h.invDuration > 0 ? h.elapsed * h.invDuration : 1;
    // Frame times summed in floats fall a hair short of whole durations; that
    // hair must not cost a whole extra frame.
    if (t >= 1 - kEndSlack) {
        // A long frame may cover several plays: duration 2 and elapsed 4.5 give t = 2.25, so 2
        // plays are taken off and 0.5 seconds remain.
        float plays = std::floor(t + kEndSlack);
        // A zero duration finishes even an endless loop, which could otherwise never use up its
        // time.
        if (h.invDuration == 0 || (r.loops > 0 && static_cast<float>(h.played) + plays >= static_cast<float>(r.loops))) {
            finished = true;
        } else {
            int32_t n = static_cast<int32_t>(plays);
            // Endless loops keep only what they need: the parity, or the count when incremental.
            h.played = (r.loops < 0 && h.loopType != LoopType::Incremental) ? (h.played + (n & 1)) & 1 : h.played + n;
            h.elapsed -= plays * r.duration;
            // A play ended by the slack leaves a tiny negative rest, which Advance would read as a
            // delay.
            if (h.elapsed < 0) h.elapsed = 0;
            t = h.elapsed * h.invDuration;
        }
    }
    if (finished) {
        ApplyFinal(h, r);
    } else {
        bool backwards = h.loopType == LoopType::Yoyo && (h.played & 1);
        Apply(h, r, Evaluate(h.ease, backwards ? 1 - t : t),
              h.loopType == LoopType::Incremental ? static_cast<float>(h.played) : 0);
    }
    if ((h.flags & kHasUpdate) && r.onUpdate) r.onUpdate();
    return finished;
}

void TweenManager::RunCompletion(uint32_t index) {
    Rest& r = RestAt(index);
    if (!r.onComplete) return;
    // Moved out first: the completion may start tweens, kill this target or free records.
    TweenCallback call = std::move(r.onComplete);
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogError("tween completion failed: {}", e.what());
    }
}

// Completes a tween at once, starting it first if it is still waiting. The step callback doesn't
// run; if the target is gone or a write throws, neither does the completion.
void TweenManager::Finish(uint32_t index) {
    Hot& h = HotAt(index);
    if ((h.flags & (kInUse | kDead)) != kInUse) return;
    if (!h.target->object) {
        MarkDead(h);
        return;
    }
    try {
        Rest& r = RestAt(index);
        if (!(h.flags & kStarted)) Begin(h, r);
        ApplyFinal(h, r);
    } catch (const std::exception& e) {
        Debug::LogError("tween stopped: {}", e.what());
        MarkDead(h);
        return;
    }
    MarkDead(h);
    RunCompletion(index);
}

void TweenManager::AfterUpdate(float dt) {
    // Tells KillAll to leave the list and the records to this loop.
    stepping = true;
    const size_t n = active.size();
    size_t kept = 0;
    // Compacted in place: callbacks may append new tweens, and a Kill from a
    // callback may meet an entry twice in the already-compacted part; both are
    // harmless because records are freed only after the loop.
    for (size_t i = 0; i < n; ++i) {
        uint32_t index = active[i];
        Hot& h = HotAt(index);
        // A tween whose target is gone is dropped without a completion.
        if ((h.flags & kDead) || !h.target->object) {
            MarkDead(h);
            doomed.push_back(index);
            continue;
        }
        bool finished = false;
        try {
            finished = Advance(h, index, dt);
        } catch (const std::exception& e) {
            Debug::LogError("tween stopped: {}", e.what());
            MarkDead(h);
        }
        // Tested before `finished`, so a tween stopped by its own last step callback gets no
        // completion from here.
        if (h.flags & kDead) {  // killed by its own step callback, or failed
            doomed.push_back(index);
        } else if (finished) {
            MarkDead(h);
            RunCompletion(index);
            doomed.push_back(index);
        } else {
            active[kept++] = index;
        }
    }
    // Tweens made during this frame's callbacks take their first step next frame.
    for (size_t i = n; i < active.size(); ++i) active[kept++] = active[i];
    active.resize(kept);
    stepping = false;
    // Freeing earlier could destroy a callback while it runs, or give its slot to a new tween
    // while the old index is still listed.
    for (uint32_t index : doomed) Free(index);
    doomed.clear();
}

// Stops the tweens that exist on the target at the time of the call; ones that a completion starts
// meanwhile keep running. Returns how many this call stopped itself, without those stopped by
// nested calls.
int TweenManager::Kill(const Object& target, bool complete) {
    const Anchor* anchor = target.GetAnchor();
    const size_t depth = static_cast<size_t>(killDepth);
    if (depth >= killScratch.size()) killScratch.resize(depth + 1);
    killScratch[depth].clear();
    for (uint32_t index : active) {
        const Hot& h = HotAt(index);
        // Collected first, because completions may append to `active` while it would be walked.
        if (h.target == anchor && (h.flags & (kInUse | kDead)) == kInUse) killScratch[depth].push_back(index);
    }
    // A Kill made by a completion gets a list of its own and leaves this one intact.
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

// Stops everything without completions.
void TweenManager::KillAll() {
    for (uint32_t index : active) MarkDead(HotAt(index));
    if (stepping) return;  // freed when the frame's loop ends
    for (uint32_t index : active) Free(index);
    active.clear();
}

// The scene is not looked at: tweens stop whichever scene their target is in.
void TweenManager::SceneUnloading(Scene&) { KillAll(); }

// Tweens still waiting out a delay count too.
bool TweenManager::IsTweening(const Object& target) const {
    const Anchor* anchor = target.GetAnchor();
    for (uint32_t index : active) {
        const Hot& h = HotAt(index);
        if (h.target == anchor && (h.flags & (kInUse | kDead)) == kInUse) return true;
    }
    return false;
}

}  // namespace engine
