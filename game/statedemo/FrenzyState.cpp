/*
 * Layers the motions of the other states over the machine's rest placement. Turn, pulse and dart
 * read one sped-up time, t, while a new random offset is added to the position at each update.
 */
#include "game/statedemo/FrenzyState.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/statedemo/CubeStateMachine.h"

namespace Tessarin {

using namespace engine;

namespace {
constexpr float FlashSeconds = 0.1f;  // how long each colour of the flashing lasts
}

void FrenzyState::OnStart() { Begin(*machine->frenzyButton, machine->frenzyColor); }

void FrenzyState::OnUpdate() {
    CubeStateMachine& m = *machine;
    elapsed += Time::DeltaTime();
    // At a frenzyPace of 3, a pulsePeriod of 1.2 seconds passes in 0.4.
    float t = elapsed * m.frenzyPace;
    float turn = m.degreesPerSecond * t;
    m.cube->SetLocalRotation(EulerToQuaternion({turn * 0.7f, turn, 0}) * m.RestRotation());
    m.cube->SetLocalScale(m.RestScale() * (1 + m.pulseAmount * CubeStateMachine::Wave(t, m.pulsePeriod)));
    Vector3 dart{m.moveDistance * CubeStateMachine::Wave(t, m.movePeriod), 0, 0};
    m.cube->SetLocalPosition(m.RestPosition() + dart + Random::InsideUnitSphere() * m.frenzyShake);
    // Uses elapsed, not t, so frenzyPace leaves the flashing alone.
    bool white = std::fmod(elapsed, 2 * FlashSeconds) >= FlashSeconds;
    m.Paint(white ? Color::White() : m.frenzyColor);
}

}  // namespace Tessarin
