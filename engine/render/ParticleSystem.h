#pragma once
#include "engine/core/EnumRange.h"
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/FeedbackTarget.h"
#include "engine/render/Registry.h"

namespace engine {

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
    ENGINE_FIELDS(ParticleBurst, time, count)
};

enum class ParticleShape { Sphere, Cone, Point };
ENGINE_ENUM_RANGE(ParticleShape, Sphere, Point)

struct Particle {
    Vector3 position;  // world space, or the system's local space when not worldSpace
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    Color color;
};

// Bursts and a steady stream of round, camera-facing particles (explosions,
// hits, money, upgrades). Simulated every frame by the render simulation, with
// or without a window.
class ParticleSystem : public Component, public IFeedbackTarget {
public:
    float duration = 1;  // one cycle of emission
    bool looping = false;
    bool playOnAwake = false;
    float startLifetime = 1;
    float startSpeed = 5;
    float startSize = 0.3f;
    float randomness = 0.3f;  // ± fraction on lifetime, speed and size
    float endSize = 0;        // size at the end of life, as a fraction of the start size
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0;  // times 9.81 downwards
    float drag = 0;             // fraction of speed lost per second
    float rateOverTime = 0;     // particles per second while playing
    std::vector<ParticleBurst> bursts{ParticleBurst{}};
    int maxParticles = 500;
    ParticleShape shape = ParticleShape::Sphere;
    float shapeRadius = 0.1f;
    float coneAngle = 25;  // degrees around the object's +y (cone shape)
    bool worldSpace = true;
    LiveSlot liveSlot;  // its place among the live ones of its kind (in the room after the flag above)
    ENGINE_FIELDS(ParticleSystem, duration, looping, playOnAwake, startLifetime, startSpeed, startSize, randomness,
                  endSize, startColor, endColor, gravityModifier, drag, rateOverTime, bursts, maxParticles, shape,
                  shapeRadius, coneAngle, worldSpace)

    ~ParticleSystem() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    // Stops emitting; the living particles finish unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing; }
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    void PlayFeedback() override { Play(); }

    // Advances emission and every particle by `dt` seconds.
    void Simulate(float dt);
    // The live systems with something to do (playing, or with particles in the
    // air); the rest wait for their next burst and need no step. In no set order.
    static const std::vector<ParticleSystem*>& Busy();

private:
    void JoinBusy();
    void LeaveBusy();
    float Rand();  // uniform in [0, 1)
    float Vary(float v) { return v * (1 + randomness * (Rand() * 2 - 1)); }
    std::vector<Particle> particles;
    std::vector<bool> burstDone;
    float time = 0;
    float emitDebt = 0;
    bool playing = false;
    uint32_t busySlot = NotBusy;
    static constexpr uint32_t NotBusy = UINT32_MAX;
    uint64_t rng = 0;
};

}  // namespace engine
