#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/input/Finger.h"
#include "game/states/State.h"

namespace Tessarin::Tools::Player {

class PlayerMovementController;

// Runner steering: each finger's sideways movement on the screen moves the
// character sideways, within the controller's swipe clamp, while a level is played.
class MoveWithSwipe : public States::State {
public:
    explicit MoveWithSwipe(PlayerMovementController& owner);
    ~MoveWithSwipe() override;

    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override;
    void OnDestroy() override;

    // One finger's horizontal movement since the last frame, in pixels.
    void HandleFinger(float deltaXPixels);

    // The character's new local x for a finger movement; only x moves and only x is clamped.
    static float SteeredX(float x, float deltaXPixels, float deltaTime, float clamp);

    engine::Ref<PlayerMovementController> player;

private:
    void Subscribe();
    void Unsubscribe();
    uint64_t token = 0;
    // The input of the runtime the character lives in; the scene goes before its subsystems.
    engine::FingerEvent* source = nullptr;
};

}  // namespace Tessarin::Tools::Player
