/*
 * Runs the reward wheel from the first frame to the reload. Start hooks up the two buttons, and
 * Update turns the wheel and rewrites both texts from the multiplier that Handle last took from a
 * passing slice. A click on either button sets `decided`, so later clicks return at once, then
 * stores the money through CORE::DATA and schedules the scene load.
 */
#include "game/meta/SpinWheel.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/settings/Settings.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/RunTally.h"

namespace Tessarin::Tools::SpinWheel {

namespace {
constexpr int GameSceneIndex = 1;

// "WinScreen/Wheel/x2": where an object sits in the scene, for messages.
std::string PathOf(const engine::GameObject& go) {
    std::string path = go.Name();
    // Each parent's name goes in front, so the path ends up reading from the root down.
    for (const engine::Transform* t = go.GetTransform().Parent(); t; t = t->Parent())
        path = t->GetGameObject().Name() + "/" + path;
    return path;
}
}  // namespace

void SpinWheel::CheckFields(engine::FieldCheck& check) {
    // Both ends are allowed: 0 and 10 are kept, while 10.5 or NaN becomes 0.6.
    if (std::isfinite(reloadDelay) && reloadDelay >= 0 && reloadDelay <= 10) return;
    check.Warn("reloadDelay", "must be 0 to 10 seconds; 0.6 is used");
    reloadDelay = 0.6f;
}

void SpinWheel::Start() {
    CheckSlices();
    claimButton->onClick.AddListener(this, &SpinWheel::ButtonHandler);
    refuseButton->onClick.AddListener(this, &SpinWheel::RefuseOffer);
}

void SpinWheel::CheckSlices() const {
    for (engine::Transform* child : wheel->GetTransform().Children()) {
        const engine::GameObject& slice = child->GetGameObject();
        // A child without a 2D collider does not count as a slice, so its name may be anything.
        if (!slice.GetComponent<engine::Collider2D>() || Handle::MultiplierIn(slice.Name())) continue;
        engine::Debug::LogError(
            "SpinWheel: the slice \"{}\" has no multiplier in its name (a slice is named after its multiplier, "
            "such as x2 or 1.5, of at most {} characters); passing the pointer it leaves the offer as it was",
            PathOf(slice), Handle::MaxNameLength);
    }
}

void SpinWheel::Update() {
    // Scaling by the frame time keeps the speed the same at any frame rate: a frame of 0.02 s
    // turns the wheel 3.6 degrees.
    wheel->GetTransform().Rotate({0, 0, DegreesPerSecond * engine::Time::DeltaTime()});
    float multiplier = Multiplier();
    infoText->SetText(fmt::format("Claim {}x", multiplier));
    moneyText->SetText(fmt::format("+{}", Main::CORE::DATA->LevelBonus(multiplier)));
}

void SpinWheel::ButtonHandler() {
    if (decided) return;
    decided = true;
    // The wheel stops and the texts keep the offer that was taken.
    SetEnabled(false);
    float multiplier = Multiplier();
    engine::SettingsTransaction claim;
    Main::CORE::DATA->SaveMoneyWithBonus(multiplier);
    claim.Commit();
    // Set after the commit, so the tally never holds a multiplier whose saving threw.
    Main::RunTally::spinMultiplier = multiplier;
    LoadNextLevel();
}

void SpinWheel::RefuseOffer() {
    if (decided) return;
    decided = true;
    // Unlike a claim, this leaves the component enabled, so the wheel and the texts go on changing
    // until the scene loads.
    Main::CORE::DATA->SaveMoney();
    LoadNextLevel();
}

void SpinWheel::LoadNextLevel() {
    // The stored money and level counter are what the next scene starts from.
    Invoke([this] { GetScene().GetRuntime()->LoadScene(GameSceneIndex); }, reloadDelay);
}

}  // namespace Tessarin::Tools::SpinWheel
