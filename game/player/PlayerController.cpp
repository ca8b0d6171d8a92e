/*
 * Runs the character and its platform row along the track. The level manager's start event sets
 * canMove; from then on Update moves both forward and lets the platforms trail sideways. Trigger
 * contacts are sorted in HandleEnter and change the speed, the money or the phase of the run.
 * Transition zones and finish capsules clear canMove and touch input, and FinishTransitionPhase
 * gives both back after a transition. The speed is kept in the movement controller, so pads and
 * the knock-back write the same number.
 */
#include "game/player/PlayerController.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/settings/Settings.h"
#include "engine/tween/Tweens.h"
#include "game/bombs/BombStackController.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/targets/HighScoreHandler.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/SpeedModifier.h"

namespace Tessarin::Tools::Player {

using namespace engine;

void PlayerController::Awake() {
    Instance.Reset(this);
    SetInitFireValues();
}

void PlayerController::SetFireRate(float value) {
    fireRate = Clamp(value, fireRateClampValues.x, fireRateClampValues.y);
}

void PlayerController::SetRange(float value) {
    range = Clamp(value, fireRangeClampValues.x, fireRangeClampValues.y);
}

float PlayerController::Speed() const { return movementController->speed; }
void PlayerController::SetSpeed(float value) { movementController->speed = value; }

void PlayerController::SetInitFireValues() {
    SetFireRate(Main::Services::GetFloat("FIRE RATE", 1.5f));
    SetRange(8.0f);
}

void PlayerController::Start() {
    // Without a level flow (a preview scene) the character simply never starts.
    if (auto* levels = Main::CORE::LEVELMANAGER.Get()) {
        levels->OnLevelStart.AddListener(this, &PlayerController::StartMovement);
        levelStartSource = levels;
    }
}

// Removes the listener from the manager Start registered with, remembered in levelStartSource; it
// is null when Start found none.
void PlayerController::OnDisable() {
    if (auto* levels = levelStartSource.Get()) levels->OnLevelStart.RemoveListener(this, &PlayerController::StartMovement);
    levelStartSource.Reset();
}

// A positive value lowers the number: with a divisor of 100, a gate worth 10 takes 1.5 to 1.4.
// SetFireRate then keeps it within its clamp values, whereas the range grows with a positive
// value.
void PlayerController::IncreaseFireRate(float value) {
    SetFireRate(fireRate - value / Main::CORE::DATA->GateFireRateDivideValue);
}

void PlayerController::IncreaseFireRange(float value) {
    Debug::Log("Range before the gate: {}", range);
    SetRange(range + value / Main::CORE::DATA->GateFireRangeDivideValue);
    Debug::Log("Range after the gate: {}", range);
}

void PlayerController::SpeedUp() { SetSpeed(5.0f); }

void PlayerController::StartMovement() {
    // A fire-rate upgrade bought while the level waited counts from the start.
    SetFireRate(Main::Services::GetFloat("FIRE RATE", 1.5f));
    canMove = true;
}

float PlayerController::TrailFactor(float deltaTime, int platformCount, int index) {
    return Clamp(deltaTime * static_cast<float>(platformCount - index) * 10.0f, 0.0f, 1.0f);
}

void PlayerController::Update() {
    if (canMove) {
        float dt = Time::DeltaTime();
        MoveForward(dt);
        TrailPlatforms(dt);
    }
    // A tester's grant, kept to runs with the debug console: a player's stored money never changes by a key.
    if (SpaceKeyPressed() && Main::CORE::DATA->Debugger()) Main::CORE::DATA->AddMoney(10000);
}

void PlayerController::PickUpMoney(GameObject& pickup) {
    // The particles must leave the pickup before it is destroyed, or they would go with it.
    ReleasePickupParticles(pickup);
    GetScene().Destroy(pickup);
    Main::GameData& data = *Main::CORE::DATA;
    float income = Main::Services::GetFloat("INCOME", 1.0f);
    int gain = Main::GameData::MoneyAmount(income * static_cast<float>(data.EndGameMoneyDrop));
    data.AddMoney(gain);
    Main::RunTally::moneyEarned.Add(gain);
}

// The character and the row take the same step, each along its own forward, so the gap between
// them holds while they face the same way. A negative speed carries both backwards.
void PlayerController::MoveForward(float dt) {
    float step = Speed() * dt;
    Transform& self = GetTransform();
    self.Translate(self.Forward() * step);
    platformParent->Translate(platformParent->Forward() * step);
}

void PlayerController::TrailPlatforms(float dt) {
    int n = static_cast<int>(platforms.size());
    float targetX = GetTransform().Position().x;
    for (int i = 0; i < n; ++i) {
        Transform& p = *platforms[static_cast<size_t>(i)];
        Vector3 local = p.LocalPosition();
        float t = TrailFactor(dt, n, i);
        p.SetLocalPosition({local.x + (targetX - local.x) * t, 0.0f, local.z});
    }
}

void PlayerController::OnTriggerEnter(Collider& other) { HandleEnter(other.GetGameObject()); }
void PlayerController::OnTriggerExit(Collider& other) { HandleExit(other.GetGameObject()); }

// The first matching tag decides and returns, so an object with one of these tags never has its
// SpeedModifier looked at.
void PlayerController::HandleEnter(GameObject& other) {
    if (other.CompareTag("TransitionPhase")) return EnterTransitionPhase(other);
    if (other.CompareTag("FinishCapsule")) return ReachFinishCapsule(other);
    if (other.CompareTag("Finish")) return CrossFinishLine();
    if (other.CompareTag("Money")) return PickUpMoney(other);
    if (other.CompareTag("Obstacle")) return HitObstacle(other);
    if (auto* pad = other.GetComponent<SpeedModifier>()) SetSpeed(pad->SpeedOn(Speed()));
}

void PlayerController::HandleExit(GameObject& other) {
    // Leaving a pad sets the normal speed, not the speed the character had before it.
    if (other.GetComponent<SpeedModifier>()) SetSpeed(NormalSpeed);
}

void PlayerController::HitObstacle(GameObject& obstacle) {
    ++Main::RunTally::obstacleHits;
    Main::CORE::FX->PlayOn("OnHitHard", GetGameObject());
    KnockBack();
    // A different obstacle restarts the count, which the last line then brings to 1. Hitting the
    // same obstacle again finds 1 and sinks it, so it takes two hits with no other obstacle
    // between them.
    if (targetObstacleGO != &obstacle) {
        obstacleHitCounter = 0;
        targetObstacleGO.Reset(&obstacle);
    } else if (obstacleHitCounter == 1) {
        obstacleHitCounter = 0;
        SinkObstacle(obstacle);
    }
    ++obstacleHitCounter;
}

}  // namespace Tessarin::Tools::Player

namespace Tessarin::Tools::Player {
using namespace engine;
void PlayerController::EnterTransitionPhase(GameObject& zone) {
    // Stops Update from moving the character and the row while the tweens below place them.
    canMove = false;
    Transform& self = GetTransform();
    Vector3 here = self.Position();
    // Measured before the row is tweened away. With the character at z 50 and the row at 53 this
    // is -3; the row then goes to 57, and if it stays there the character later returns to 54.
    leadOverRow = here.z - platformParent->Position().z;
    Tweens::Move(*platformParent, {0, here.y, here.z + 7}, 0.5f);
    Tweens::MoveX(self, 0, 0.5f);
    for (auto& platform : platforms) Tweens::MoveLocalX(*platform, 0, 0.5f);
    auto* phase = zone.GetComponent<TransitionPhaseController>();
    if (!phase) throw MissingReferenceError("transition zone \"" + zone.Name() + "\" has no TransitionPhaseController");
    phase->ActivateTransitionCamera(here);
    OnTransitionStarted.Invoke();
    SetTouchInput(false);
}

void PlayerController::FinishTransitionPhase() {
    SetSpeed(NormalSpeed);
    TransitionWrapUp.Invoke();
    // Read after the TransitionWrapUp listeners have run, so a row they have moved is used where
    // it now stands.
    Vector3 place = platformParent->Position() + Vector3{0, 0, leadOverRow};
    Tweens::Move(GetTransform(), place, 0.5f).OnComplete([this] {
        // Movement and steering come back only when the tween is done; earlier, they would change
        // the position the tween is writing.
        canMove = true;
        SetTouchInput(true);
        OnTransitionEnded.Invoke();
    });
}

void PlayerController::ReachFinishCapsule(GameObject& capsule) {
    canMove = false;
    SetTouchInput(false);
    Transform* row = capsule.GetTransform().Parent();
    // Checked before anything is recorded, so a capsule without a row throws with no win stored.
    if (!row) throw MissingReferenceError("finish capsule \"" + capsule.Name() + "\" has no row above it");
    {
        // The win and the high score it reaches are stored as one.
        SettingsTransaction win;
        Main::CORE::LEVELMANAGER->FinishGame();
        // The score is the z of the capsule's row, not of the capsule itself, so capsules under
        // one parent count alike.
        HighScoreHandler::Instance->CheckNewHighScore(row->LocalPosition().z);
        win.Commit();
    }
    BombStackController::Instance->StopSystem();
}

// Only the camera turns here. canMove stays as it is, so the character runs on past the line.
void PlayerController::CrossFinishLine() { Tweens::Rotate(*gameplayCamera, {20, -4.51f, 0}, 0.5f); }

}  // namespace Tessarin::Tools::Player

namespace Tessarin::Tools::Player {
using namespace engine;
void PlayerController::KnockBack() {
    SetSpeed(-15.0f);
    // The speed tween belongs to this component: the character runs backwards and recovers.
    Tweens::FromTo(*this, [this](float v) { SetSpeed(v); }, -15.0f, NormalSpeed, 0.5f).SetEase(Ease::Linear);
}

void PlayerController::SinkObstacle(GameObject& obstacle) {
    Tweens::MoveY(obstacle.GetTransform(), -4.0f, 1.0f).SetEase(Ease::Linear);
}

void PlayerController::ReleasePickupParticles(GameObject& pickup) {
    auto* burst = pickup.GetComponentInChildren<ParticleSystem>();
    if (!burst) throw MissingReferenceError("money pickup \"" + pickup.Name() + "\" has no particle system");
    burst->GetTransform().SetParent(nullptr, true);
    burst->Play();
}
bool PlayerController::SpaceKeyPressed() { return Input::GetKeyDown(Key::Space); }
}  // namespace Tessarin::Tools::Player

namespace Tessarin::Tools::Player {
// Finger listeners tied to the character stop while its touch input is off.
void PlayerController::SetTouchInput(bool on) {
    // A character without a TouchInput is left as it is.
    if (auto* touch = GetComponent<TouchInput>()) touch->SetEnabled(on);
}
}  // namespace Tessarin::Tools::Player
