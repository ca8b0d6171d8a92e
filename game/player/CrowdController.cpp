/*
 * Steers a centre point from finger drags and drives the crowd's bodies after it by setting their
 * velocity. Awake checks the fields that the other methods dereference without a test. The finger
 * listener lives from OnEnable to OnDisable and keeps the centre within Clamp, which also places
 * the walls, so steering and walls agree. Spawn and DeSpawn change the crowd's width and, with
 * autoClampWithCrowd on, that range too.
 */
#include "game/player/CrowdController.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/extensions/TransformPlus.h"

namespace Tessarin::Tools::Player {

using namespace engine;
using Extentions::TransformPlus;

namespace {

// The first field a crowd cannot work without, or empty when all are usable.
std::string Problem(const CrowdController& c) {
    if (!c.crowdPlayer) return "\"crowdPlayer\" names no member template";
    if (!c.center) return "\"center\" names no object";
    if (!c.players) return "\"players\" names no object";
    if (!c.leftWall || !c.rightWall) return "\"leftWall\" and \"rightWall\" must both name objects";
    // Written as a negated >= so that NaN, for which the comparison is false, is refused too.
    if (!(c.clamp >= 0)) return "\"clamp\" is " + std::to_string(c.clamp) + ", a half-width of 0 or more is needed";
    if (!(c.platformWidth >= 0))
        return "\"platformWidth\" is " + std::to_string(c.platformWidth) + ", a width of 0 or more is needed";
    if (!std::isfinite(c.sensitivity) || !std::isfinite(c.solidity)) return "\"sensitivity\" and \"solidity\" must be numbers";
    return {};
}

}  // namespace

void CrowdController::Awake() {
    std::string problem = Problem(*this);
    if (problem.empty()) return;
    // Switched off, so a broken crowd reports once instead of failing every frame.
    SetEnabled(false);
    throw std::runtime_error("CrowdController on \"" + GetGameObject().Name() + "\": " + problem);
}

void CrowdController::OnEnable() { Subscribe(); }
void CrowdController::OnDisable() { Unsubscribe(); }
void CrowdController::Start() { UpdateWalls(); }

void CrowdController::Update() {
    MovePlayers();
    if (!autoClampWithCrowd) return;
    // On a platform 7 wide, a crowd 3 wide leaves 3.5 - 1.5 = 2; once it is 5 wide it leaves 1,
    // and a centre at 1.8 is brought back to 1.
    float half = Clamp();
    PlaceWalls(half);
    // A crowd that grew while steered to one side narrows the range: keep the centre inside it.
    Vector3 p = center->LocalPosition();
    if (std::abs(p.x) > half) center->SetLocalPosition(TransformPlus::EditValues(p, std::clamp(p.x, -half, half)));
}

float CrowdController::CrowdWidth() const {
    return TransformPlus::GetBounds<MeshRenderer>(players->GetGameObject()).Size().x;
}

float CrowdController::Clamp() const {
    float half = autoClampWithCrowd ? platformWidth * 0.5f - CrowdWidth() * 0.5f : clamp;
    // This also holds back a negative value given to SetClamp. The callers pass -half and half to
    // std::clamp, which requires that the lower bound not exceed the upper.
    return std::max(half, 0.0f);
}

void CrowdController::SetClamp(float value) {
    clamp = value;
    UpdateWalls();
}

void CrowdController::UpdateWalls() { PlaceWalls(Clamp()); }

void CrowdController::PlaceWalls(float half) {
    leftWall->SetLocalPosition(TransformPlus::EditValues(leftWall->LocalPosition(), -half));
    rightWall->SetLocalPosition(TransformPlus::EditValues(rightWall->LocalPosition(), half));
}

float CrowdController::SteeredX(float x, float deltaXPixels, float screenWidth, float timeScale, float gain,
                                float halfWidth) {
    halfWidth = std::max(halfWidth, 0.0f);
    if (!(screenWidth > 0)) return std::clamp(x, -halfWidth, halfWidth);
    float across = deltaXPixels / screenWidth;  // share of the screen's width
    // A drag of 108 pixels on a screen 1080 wide is 0.1 across, and 0.1 × 720 / 60 = 1.2 units at
    // gain and time scale 1. From x = 1.5 with a half-width of 2 that gives 2.7, held to 2.
    float moved = across * ReferenceScreenWidth * ReferenceFrameTime * gain * timeScale;
    return std::clamp(x + moved, -halfWidth, halfWidth);
}

void CrowdController::HandleCrowd(const Finger& finger) {
    Vector3 p = center->LocalPosition();
    float width = static_cast<float>(Screen::Width());
    float x = SteeredX(p.x, finger.ScreenDelta.x, width, Time::TimeScale(), sensitivity, Clamp());
    center->SetLocalPosition(TransformPlus::EditValues(p, x));
}

void CrowdController::MovePlayers() {
    Vector3 target = center->Position();
    Vector3 forward = GetTransform().Forward();
    for (Rigidbody* body : players->GetGameObject().GetComponentsInChildren<Rigidbody>()) {
        Transform& t = body->GetTransform();
        // Speed grows with distance: at solidity 1 a member 3 units away gets 3 units a second,
        // and one at the centre gets none. The whole velocity is replaced, so whatever collisions
        // or gravity had added to it is lost, the vertical part included.
        body->SetVelocity(solidity * (target - t.Position()));
        t.SetForward(forward);
    }
}

void CrowdController::Spawn() {
    // The bounds centre is a world point; the new member is placed in the members' parent.
    Vector3 c = players->InverseTransformPoint(TransformPlus::GetBounds<MeshRenderer>(players->GetGameObject()).center);
    Vector3 r = Random::InsideUnitSphere();
    GameObject& member = GetScene().Instantiate(*crowdPlayer, players.Get());
    member.GetTransform().SetLocalPositionAndRotation({c.x + r.x, 0, c.z + r.z}, Quaternion{1, 0, 0, 0});
    playerList.emplace_back(member);
}

void CrowdController::DeSpawn() {
    if (playerList.empty()) {
        Debug::Log("GameOver");
        return;
    }
    // Copied before pop_back destroys the entry. The newest member goes first, and a reference
    // that no longer resolves simply drops out of the list.
    Ref<GameObject> last = playerList.back();
    playerList.pop_back();
    if (GameObject* go = last.Get()) GetScene().Destroy(*go);
}

void CrowdController::Subscribe() {
    // A token of 0 means not subscribed. Without this guard a second call would overwrite the
    // token and leave the first listener with no way to remove it.
    if (token) return;
    // Tied to this component, so a disabled TouchInput on the crowd's object pauses the steering.
    source = &Input::OnFingerUpdate();
    token = source->AddListener([this](const Finger& f) { HandleCrowd(f); }, this);
}

void CrowdController::Unsubscribe() {
    if (!token) return;
    source->RemoveListener(token);
    token = 0;
    source = nullptr;
}

}  // namespace Tessarin::Tools::Player
