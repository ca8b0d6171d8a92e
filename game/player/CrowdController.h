#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Finger.h"

namespace Tessarin::Tools::Player {

// A crowd of physics-driven members that follows a steered centre point. A
// finger dragged sideways moves the centre within ±Clamp; every frame each
// member's body is pulled towards the centre (so the members jostle into a
// clump around it) and turned to face the controller's forward. The two walls
// mark the centre's range: with autoClampWithCrowd the range is what is left
// of the platform once the crowd's own width is taken off, so however far it
// is steered the crowd stays on the platform, and the walls close in as it grows.
//
// Order within a frame: the finger handler (input, before Update) moves the
// centre, then Update pulls the members and places the walls; the physics
// steps of the next frame move the bodies.
class CrowdController : public engine::Component {
public:
    // The members made by Spawn, oldest first.
    std::vector<engine::Ref<engine::GameObject>> playerList;
    engine::Ref<engine::GameObject> crowdPlayer;  // template of one member
    float clamp = 2;                               // fixed half-width of the centre's range
    float sensitivity = 1;                         // steering gain
    float solidity = 1;                            // gain of the pull towards the centre, per second
    bool autoClampWithCrowd = false;
    float platformWidth = 7;
    engine::Ref<engine::Transform> center;
    engine::Ref<engine::Transform> leftWall;
    engine::Ref<engine::Transform> rightWall;
    engine::Ref<engine::Transform> players;  // parent of every member
    ENGINE_FIELDS(CrowdController, playerList, crowdPlayer, clamp, sensitivity, solidity, autoClampWithCrowd,
                  platformWidth, center, leftWall, rightWall, players)

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // The half-width of the centre's range (never below 0: a crowd wider than
    // the platform cannot be steered at all).
    float Clamp() const;
    // Fixes the half-width (used while autoClampWithCrowd is off) and moves the walls.
    void SetClamp(float value);
    // Width along x of the members' renderers together.
    float CrowdWidth() const;

    void UpdateWalls();
    void HandleCrowd(const engine::Finger& finger);
    void MovePlayers();
    void Spawn();
    void DeSpawn();

    // The steering was tuned at 60 frames a second on a 720-pixel-wide screen,
    // where a pixel of drag moved the centre 1/60 unit × sensitivity.
    static constexpr float ReferenceScreenWidth = 720;
    static constexpr float ReferenceFrameTime = 1.0f / 60.0f;
    // The centre's new x for a drag of `deltaXPixels` on a screen `screenWidth`
    // wide. It follows the share of the screen the finger crosses, so a drag
    // steers the same at any frame rate and on any screen; a paused game
    // (timeScale 0) does not steer.
    static float SteeredX(float x, float deltaXPixels, float screenWidth, float timeScale, float sensitivity,
                          float halfWidth);

private:
    void PlaceWalls(float half);
    void Subscribe();
    void Unsubscribe();
    uint64_t token = 0;
    // The input of the runtime the crowd lives in; the scene goes before its subsystems.
    engine::FingerEvent* source = nullptr;
};

}  // namespace Tessarin::Tools::Player
