#pragma once
#include "engine/core/EnumRange.h"
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SmallFunction.h"

namespace engine {

class TweenManager;

// How a looping tween repeats: from the start again, back and forth, or on
// from where the last repetition ended.
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };
ENGINE_ENUM_RANGE(LoopType, Restart, Incremental)

// Fast turns the short way to the end rotation; FastBeyond360 interpolates the
// Euler angles as given, so (0, 360, 0) is one whole turn.
enum class RotateMode : uint8_t { Fast, FastBeyond360 };
ENGINE_ENUM_RANGE(RotateMode, Fast, FastBeyond360)

// Callbacks keep up to 48 bytes of captures without a heap allocation.
using TweenCallback = SmallFunction<void(), 48>;

// A light, copyable name for one tween. It stays safe after the tween has ended
// (every call then does nothing and IsActive() reads false), as long as the
// runtime that made it exists.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // loops: how many times the tween plays in all (1 = once, -1 = forever).
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration given at creation becomes a speed in units (or degrees) per second.
    TweenHandle& SetSpeedBased(bool speedBased = true);
    TweenHandle& OnComplete(TweenCallback callback);
    // Runs after every step that changed the value.
    TweenHandle& OnUpdate(TweenCallback callback);

    // Running or still waiting for its delay.
    bool IsActive() const;
    // Stops the tween; with complete it first jumps to its end and runs its completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Seconds of one play (known for a speed-based tween once it has started).
    float Duration() const;

    explicit operator bool() const { return IsActive(); }

private:
    friend class TweenManager;
    TweenHandle(TweenManager* m, uint32_t i, uint32_t g) : manager(m), index(i), generation(g) {}
    TweenManager* manager = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;
};

namespace tween_detail {

enum class Kind : uint8_t {
    Float,
    Vector2,
    Vector3,
    Color,
    ColorAlpha,
    Quaternion,
    Position,
    LocalPosition,
    PositionAxis,
    LocalPositionAxis,
    Jump,
    LocalJump,
    Rotation,
    LocalRotation,
    RotationEuler,
    LocalRotationEuler,
    LookAt,
    LocalScale,
    PunchPosition,
    PunchScale,
};

// Setters keep up to 16 bytes of captures (two pointers) inline, as std::function does.
using Setter = SmallFunction<void(const float*), 16>;
using Getter = SmallFunction<void(float*), 24>;

// What a frame of a running value tween touches, in one cache line; the rest of
// a tween lives in Rest, which only transform tweens and the ends of plays read.
struct alignas(64) Hot {
    Anchor* target = nullptr;
    float elapsed = 0;  // seconds into the current play; below 0 while the delay runs
    float invDuration = 0;
    int32_t played = 0;  // plays finished (only its parity for endless loops)
    Kind kind = Kind::Float;
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    uint8_t flags = 0;
    float from0 = 0, to0 = 0;  // a float tween's values, copied from Rest when it starts
    Setter setter;
};

struct Rest {
    float duration = 0;  // a speed until a speed-based tween starts
    int32_t loops = 1;
    uint32_t generation = 1;
    float p0 = 0, p1 = 0;  // jump height and count, punch vibrato and elasticity, axis
    float from[4] = {};
    float to[4] = {};
    Getter getter;
    TweenCallback onComplete;
    TweenCallback onUpdate;
};

inline void Pack(float v, float* o) { o[0] = v; }
inline void Pack(const Vector2& v, float* o) { o[0] = v.x, o[1] = v.y; }
inline void Pack(const Vector3& v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z; }
inline void Pack(const Color& v, float* o) { o[0] = v.r, o[1] = v.g, o[2] = v.b, o[3] = v.a; }
inline void Pack(const Quaternion& v, float* o) { o[0] = v.x, o[1] = v.y, o[2] = v.z, o[3] = v.w; }

template <class T>
T Unpack(const float* v) {
    if constexpr (std::is_same_v<T, float>) return v[0];
    else if constexpr (std::is_same_v<T, Vector2>) return Vector2(v[0], v[1]);
    else if constexpr (std::is_same_v<T, Vector3>) return Vector3(v[0], v[1], v[2]);
    else if constexpr (std::is_same_v<T, Color>) return Color{v[0], v[1], v[2], v[3]};
    else return Quaternion(v[3], v[0], v[1], v[2]);
}

template <class T>
constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, float>) return Kind::Float;
    else if constexpr (std::is_same_v<T, Vector2>) return Kind::Vector2;
    else if constexpr (std::is_same_v<T, Vector3>) return Kind::Vector3;
    else if constexpr (std::is_same_v<T, Color>) return Kind::Color;
    else return Kind::Quaternion;
}

}  // namespace tween_detail

// Runs every tween once a frame, after the components' Update, in game (scaled)
// time. Tween records are pooled: once the pool has grown to the busiest
// moment, starting a tween allocates nothing.
//
// Every tween belongs to a target object. A tween whose target is destroyed
// ends quietly at its next step without touching it and without completing.
class TweenManager : public Subsystem {
public:
    TweenManager();
    ~TweenManager() override;

    void AfterUpdate(float dt) override;
    void SceneUnloading(Scene&) override;

    // Stops every tween of `target` (matched exactly: the tweens of a transform
    // are the transform's, not its object's). A stopped tween never runs its
    // completion; with complete each first jumps to its end and completes, in
    // the order they were made. Tweens started by those completions keep going.
    // Returns how many tweens were stopped.
    int Kill(const Object& target, bool complete = false);
    void KillAll();
    bool IsTweening(const Object& target) const;
    int ActiveCount() const { return liveCount; }
    // Grows the pool ahead of time.
    void Reserve(size_t count);

    // The building block the Tweens helpers use: a tween of `kind` on `target`
    // towards `to` (kind-dependent meaning), with the type-erased setter/getter.
    TweenHandle Create(tween_detail::Kind kind, Object& target, float duration, const float* to,
                       tween_detail::Setter setter = {}, tween_detail::Getter getter = {});
    // Gives the tween a fixed start value instead of reading it when it starts.
    void SetFrom(const TweenHandle& handle, const float* from);
    void SetParameters(const TweenHandle& handle, float p0, float p1);

private:
    friend class TweenHandle;
    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    struct HotChunk {
        std::array<tween_detail::Hot, kChunkSize> items;
    };
    struct RestChunk {
        std::array<tween_detail::Rest, kChunkSize> items;
    };

    tween_detail::Hot& HotAt(uint32_t i) { return hot[i >> kChunkBits]->items[i & (kChunkSize - 1)]; }
    const tween_detail::Hot& HotAt(uint32_t i) const { return hot[i >> kChunkBits]->items[i & (kChunkSize - 1)]; }
    tween_detail::Rest& RestAt(uint32_t i) { return rest[i >> kChunkBits]->items[i & (kChunkSize - 1)]; }
    const tween_detail::Rest& RestAt(uint32_t i) const { return rest[i >> kChunkBits]->items[i & (kChunkSize - 1)]; }
    tween_detail::Hot* Find(uint32_t index, uint32_t generation);
    const tween_detail::Hot* Find(uint32_t index, uint32_t generation) const;

    void Grow();
    void Free(uint32_t index);
    void MarkDead(tween_detail::Hot& h);
    // Advances one tween; true when it has finished.
    bool Advance(tween_detail::Hot& h, uint32_t index, float dt);
    bool AdvanceSlow(tween_detail::Hot& h, uint32_t index);
    void Begin(tween_detail::Hot& h, tween_detail::Rest& r);
    void Apply(tween_detail::Hot& h, tween_detail::Rest& r, float k, float whole);
    void ApplyFinal(tween_detail::Hot& h, tween_detail::Rest& r);
    // Jumps to the end, marks the tween dead and runs its completion.
    void Finish(uint32_t index);
    void RunCompletion(uint32_t index);

    std::vector<std::unique_ptr<HotChunk>> hot;
    std::vector<std::unique_ptr<RestChunk>> rest;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> active;  // live tweens in the order they were made
    std::vector<uint32_t> doomed;  // slots to free once the frame's loop is over
    std::vector<std::vector<uint32_t>> killScratch;  // one per nesting level of Kill
    int killDepth = 0;
    int liveCount = 0;
    bool stepping = false;
};

}  // namespace engine
