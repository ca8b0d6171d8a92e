/*
 * Emits, moves and ages particles, and keeps one shared list of the systems that need stepping.
 * Play and Emit put an active system into that list, and Simulate takes it out once it has stopped
 * and its last particle is gone. Each step emits first, from bursts and then from the steady rate,
 * and afterwards moves the particles, so new ones already move by a full step in the frame they
 * appear.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace engine {

namespace {
// Each system draws from its own sequence, so particles never disturb the
// game's random numbers; systems made in the same order repeat exactly.
uint64_t nextSeed = 0x9E3779B97F4A7C15ull;

std::vector<ParticleSystem*>& BusyList() {
    static std::vector<ParticleSystem*> busy;
    return busy;
}
}  // namespace

ParticleSystem::~ParticleSystem() { LeaveBusy(); }

// Simulate can reorder and shrink this list through LeaveBusy, so walk a copy when stepping
// systems, as RenderSimulation does.
const std::vector<ParticleSystem*>& ParticleSystem::Busy() { return BusyList(); }

// An inactive system is refused, and one that already has a slot is not added twice, since
// LeaveBusy removes a single entry.
void ParticleSystem::JoinBusy() {
    if (!IsActiveAndEnabled() || busySlot != NotBusy) return;
    auto& busy = BusyList();
    busySlot = static_cast<uint32_t>(busy.size());
    busy.push_back(this);
}

void ParticleSystem::LeaveBusy() {
    if (busySlot == NotBusy) return;
    auto& busy = BusyList();
    // The last entry fills the gap, so leaving needs no search: leaving slot 1 of 4 moves the
    // system in slot 3 to slot 1, and its busySlot must follow.
    busy[busySlot] = busy.back();
    busy[busySlot]->busySlot = busySlot;
    busy.pop_back();
    busySlot = NotBusy;
}

void ParticleSystem::Awake() {
    nextSeed = nextSeed * 6364136223846793005ull + 1442695040888963407ull;
    // The lowest bit is set because Rand's shifts and xors would turn a zero state into zero
    // forever.
    rng = nextSeed | 1;
}

void ParticleSystem::OnEnable() {
    LiveList<ParticleSystem>::Add(this);
    // Play or Emit on an inactive system could not join the list, so one that is already alive
    // joins here.
    if (IsAlive()) JoinBusy();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    LiveList<ParticleSystem>::Remove(this);
    LeaveBusy();
    Stop(true);
}

float ParticleSystem::Rand() {
    rng ^= rng << 13;
    rng ^= rng >> 7;
    rng ^= rng << 17;
    // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and 1 is
    // not reached.
    return static_cast<float>(rng >> 40) / static_cast<float>(1ull << 24);
}

void ParticleSystem::Play() {
    JoinBusy();
    playing = true;
    time = 0;
    emitDebt = 0;
    burstDone.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) particles.clear();
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    for (int i = 0; i < count && static_cast<int>(particles.size()) < maxParticles; ++i) {
        Vector3 dir;
        Vector3 offset{0, 0, 0};
        if (shape == ParticleShape::Cone) {
            // The square root keeps directions from crowding at the axis: with a coneAngle of 25,
            // a draw of 0.25 tilts by 12.5 degrees, not 6.25.
            float a = glm::radians(coneAngle) * std::sqrt(Rand()), b = Rand() * 6.2831853f;
            dir = {std::sin(a) * std::cos(b), std::cos(a), std::sin(a) * std::sin(b)};
        } else {
            float z = Rand() * 2 - 1, b = Rand() * 6.2831853f, r = std::sqrt(std::max(0.0f, 1 - z * z));
            dir = {r * std::cos(b), z, r * std::sin(b)};
        }
        if (shape != ParticleShape::Point) offset = dir * shapeRadius * Rand();
        Particle p;
        p.position = offset;
        p.velocity = dir * Vary(startSpeed);
        if (worldSpace) {
            p.position = t.TransformPoint(offset);
            p.velocity = t.TransformDirection(p.velocity);
        }
        // The lower bound keeps Simulate from dividing an age by zero.
        p.lifetime = std::max(0.01f, Vary(startLifetime));
        p.startSize = p.size = Vary(startSize);
        p.color = startColor;
        particles.push_back(p);
    }
    if (!particles.empty()) JoinBusy();
}

void ParticleSystem::Simulate(float dt) {
    // Most systems wait for their next burst with nothing in the air.
    if (!playing && particles.empty()) return LeaveBusy();
    if (dt < 0) dt = 0;
    if (playing) {
        float before = time;
        time += dt;
        for (size_t i = 0; i < bursts.size() && i < burstDone.size(); ++i)
            if (!burstDone[i] && bursts[i].time <= time) {
                burstDone[i] = true;
                if (bursts[i].time >= before || before == 0) Emit(bursts[i].count);
            }
        // The fraction of a particle is carried over: 10 per second at steps of 0.25 s gives 2.5,
        // so 2 now and 3 next time. What maxParticles turns away is not carried.
        emitDebt += rateOverTime * dt;
        int n = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(n);
        Emit(n);
        if (time >= duration) {
            if (looping) {
                time = std::fmod(time, std::max(duration, 1e-3f));
                burstDone.assign(bursts.size(), false);
            } else {
                playing = false;
            }
        }
    }
    Vector3 gravity{0, -9.81f * gravityModifier, 0};
    if (!worldSpace) gravity = GetTransform().InverseTransformDirection(gravity);
    // Strong drag over a long step stops a particle instead of reversing it.
    float keep = std::max(0.0f, 1 - drag * dt);
    // The settings in locals: read through `this`, they would be loaded again for
    // every particle written. The same sums as ever, so the same values.
    const Vector3 pull = gravity * dt;
    const float growth = endSize - 1;
    const Color from = startColor, to = endColor;
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity = (p.velocity + pull) * keep;
        p.position += p.velocity * dt;
        float f = std::min(1.0f, p.age / p.lifetime);
        p.size = p.startSize * (1 + growth * f);
        p.color = Color::Lerp(from, to, f);
    }
    particles.erase(std::remove_if(particles.begin(), particles.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                    particles.end());
    if (!playing && particles.empty()) LeaveBusy();
}

}  // namespace engine
