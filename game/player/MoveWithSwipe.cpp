/*
 * Turns finger drags into sideways movement of the runner by rewriting only its local x. While the
 * state runs, one listener on the finger event hands each drag to HandleFinger, which acts only
 * while a level is being played and gets the new x from SteeredX. Stopping, destroying or deleting
 * the state drops the listener, since it captures a raw pointer to the state.
 */
#include "game/player/MoveWithSwipe.h"

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/player/PlayerMovementController.h"

namespace Tessarin::Tools::Player {

using namespace engine;

MoveWithSwipe::MoveWithSwipe(PlayerMovementController& owner) : player(owner) {}
MoveWithSwipe::~MoveWithSwipe() { Unsubscribe(); }

void MoveWithSwipe::OnStart() { Subscribe(); }
void MoveWithSwipe::OnStop() { Unsubscribe(); }
void MoveWithSwipe::OnDestroy() { Unsubscribe(); }

float MoveWithSwipe::SteeredX(float x, float deltaXPixels, float screenWidth, float timeScale, float clamp) {
    if (!(screenWidth > 0)) return Clamp(x, -clamp, clamp);
    float across = deltaXPixels / screenWidth;  // share of the screen's width
    // At timeScale 1, 72 pixels on a 1440-wide screen are 0.05 of the width, so x moves 0.05 * 720
    // / 60 = 0.6 units.
    return Clamp(x + across * ReferenceScreenWidth * ReferenceFrameTime * timeScale, -clamp, clamp);
}

void MoveWithSwipe::HandleFinger(float deltaXPixels) {
    if (!Main::IsPlaying(Main::CORE::DATA->gameState)) return;
    Transform& t = player->GetTransform();
    Vector3 p = t.LocalPosition();
    float width = static_cast<float>(Screen::Width());
    float x = SteeredX(p.x, deltaXPixels, width, Time::TimeScale(), player->swipeClamp);
    t.SetLocalPosition({x, p.y, p.z});
    // A drag that pushes against the clamp leaves x as it was and is not noted as steering.
    if (x != p.x) player->NoteSteer();
}

void MoveWithSwipe::Subscribe() {
    if (token) return;
    // Tied to the character, so switching its touch input off pauses the steering.
    source = &Input::OnFingerUpdate();
    token = source->AddListener([this](const Finger& f) { HandleFinger(f.ScreenDelta.x); }, player.Get());
}

void MoveWithSwipe::Unsubscribe() {
    if (!token) return;
    source->RemoveListener(token);
    token = 0;
    source = nullptr;
}

}  // namespace Tessarin::Tools::Player
