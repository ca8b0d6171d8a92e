#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/input/Finger.h"
#include "game/states/State.h"

namespace Tessarin::Tools::Player {

class PlayerMovementController;

// Runner steering: each finger's sideways movement on the screen moves the
// character sideways, within the controller's swipe clamp, while a level is
// played. The move follows the share of the screen's width the finger crosses,
// not its pixels per frame, so the same swipe steers the same at any frame rate
// and on any screen. It was tuned at 60 frames a second on a 720-pixel-wide
// screen, where a pixel moved the runner 1/60 unit, and gives that there still.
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

    // The screen and frame time the steering was tuned at.
    static constexpr float ReferenceScreenWidth = 720;
    static constexpr float ReferenceFrameTime = 1.0f / 60.0f;
    // The character's new local x for a finger movement of `deltaXPixels` on a
    // screen `screenWidth` pixels wide, at game speed `timeScale` (a paused game
    // does not steer); only x moves and only x is clamped.
    static float SteeredX(float x, float deltaXPixels, float screenWidth, float timeScale, float clamp);

    engine::Ref<PlayerMovementController> player;

private:
    void Subscribe();
    void Unsubscribe();
    uint64_t token = 0;
    // The input of the runtime the character lives in; the scene goes before its subsystems.
    engine::FingerEvent* source = nullptr;
};

}  // namespace Tessarin::Tools::Player
