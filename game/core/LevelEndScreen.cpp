/*
 * Shows the win or loss screen after a level ends. The end event only sets a flag; the following
 * Update reads the final state, fills in the texts and opens the matching screen, and later
 * Updates keep the earned money counting while the win screen is active.
 */
#include "game/core/LevelEndScreen.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"

namespace Tessarin::Main {

void LevelEndScreen::CheckFields(engine::FieldCheck& check) {
    if (std::isfinite(countSeconds) && countSeconds >= 0 && countSeconds <= 60) return;
    check.Warn("countSeconds", "must be 0 to 60 seconds; 0.8 is used");
    countSeconds = 0.8f;
}

void LevelEndScreen::Start() {
    // Without a level flow (a preview scene) no level ever ends.
    if (auto* levels = CORE::LEVELMANAGER.Get()) {
        levels->OnLevelEnd.AddListener(this, &LevelEndScreen::OnLevelEnded);
        // Remembered so that OnDisable unsubscribes from this same manager, even if
        // CORE::LEVELMANAGER has been overwritten by then.
        levelEndSource = levels;
    }
    retryButton->onClick.AddListener(this, &LevelEndScreen::Retry);
}

void LevelEndScreen::OnDisable() {
    if (auto* levels = levelEndSource.Get()) levels->OnLevelEnd.RemoveListener(this, &LevelEndScreen::OnLevelEnded);
    levelEndSource.Reset();
}

void LevelEndScreen::OnLevelEnded() { endAnnounced = true; }

void LevelEndScreen::Update() {
    if (endAnnounced) {
        endAnnounced = false;
        Show();
    }
    if (winScreen->ActiveSelf()) CountUp();
}

void LevelEndScreen::Show() {
    GameData& data = *CORE::DATA;
    int number = CORE::LEVELMANAGER->currentLevel + 1;
    if (data.GameState() == GameStates::Win) {
        winTitle->SetText(fmt::format("Level {} complete", number));
        if (winName) winName->SetText(CORE::LEVELMANAGER->LevelName());
        earned = data.totalMoneyFromLevel();
        shownAt = engine::Time::Now();
        // Sets the text before the screen opens, so the first sight of it is not an old amount.
        CountUp();
        winScreen->SetActive(true);
    } else if (data.GameState() == GameStates::Fail) {
        loseTitle->SetText(fmt::format("Level {} failed", number));
        loseScreen->SetActive(true);
    }
}

void LevelEndScreen::CountUp() {
    // A countSeconds of 0 jumps straight to the full amount and avoids the division.
    float t = countSeconds > 0 ? static_cast<float>((engine::Time::Now() - shownAt) / countSeconds) : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    // Fast at first, settling on the amount.
    float eased = 1 - (1 - t) * (1 - t);
    // Halfway through, t is 0.5 and eased 0.75, so earnings of 200 show as 150.
    earnedText->SetText(std::to_string(static_cast<int>(std::lround(static_cast<double>(earned) * eased))));
}

void LevelEndScreen::Retry() {
    if (retrying) return;
    retrying = true;
    CORE::UI->ResetGame();
}

}  // namespace Tessarin::Main
