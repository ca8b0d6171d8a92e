/*
 * Shows the level's number and name, then fades them out once play has begun. Show restarts the
 * run clock and clears a dismissal. Update then picks the visible amount from the load error, the
 * game state and the clock, and passes it to SetShown, which alone touches the graphics.
 */
#include "game/core/LevelTitle.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"

namespace Tessarin::Main {

void LevelTitle::CheckFields(engine::FieldCheck& check) {
    if (!(std::isfinite(holdSeconds) && holdSeconds >= 0 && holdSeconds <= 60)) {
        check.Warn("holdSeconds", "must be 0 to 60 seconds; 2 is used");
        holdSeconds = 2;
    }
    if (!(std::isfinite(fadeSeconds) && fadeSeconds >= 0 && fadeSeconds <= 60)) {
        check.Warn("fadeSeconds", "must be 0 to 60 seconds; 0.5 is used");
        fadeSeconds = 0.5f;
    }
}

void LevelTitle::Show(int number, const std::string& name) {
    if (numberText) numberText->SetText(fmt::format("Level {}", number));
    if (nameText) nameText->SetText(name);
    runSeconds = 0;
    dismissed = false;
    SetShown(1);
}

void LevelTitle::Dismiss() {
    dismissed = true;
    SetShown(0);
}

void LevelTitle::Update() {
    const LevelManager* levels = CORE::LEVELMANAGER.Get();
    if (dismissed || (levels && !levels->LoadError().empty())) return SetShown(0);
    // The run clock stands still until play begins, so holdSeconds counts from the start of the
    // run, not from Show.
    if (!CORE::DATA || CORE::DATA->GameState() == GameStates::PreGame) return SetShown(1);
    runSeconds += engine::Time::DeltaTime();
    float fading = runSeconds - holdSeconds;
    // With a hold of 2 and a fade of 0.5, a clock of 2.25 gives 0.5. A fadeSeconds of 0 skips the
    // division and hides the title at once.
    SetShown(fading <= 0 ? 1 : fadeSeconds > 0 ? std::max(0.0f, 1 - fading / fadeSeconds) : 0);
}

// The whole title fades as one: every picture and text below this object is tinted by the same amount.
void LevelTitle::SetShown(float amount) {
    if (amount == shown) return;
    shown = amount;
    for (engine::Graphic* g : GetGameObject().GetComponentsInChildren<engine::Graphic>(true))
        g->tint.a = amount;
    // Only the children are switched, as this object's own Update drives the title.
    for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(amount > 0);
}

}  // namespace Tessarin::Main
