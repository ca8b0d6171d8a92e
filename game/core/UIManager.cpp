/*
 * Keeps the heads-up display in step with the stored game data and slides the settings controls in
 * and out. Awake publishes the object through CORE::UI, and Start fills the controls from
 * CORE::DATA before it listens to them. From then on a toggle writes its new value back to the
 * data, while texts, errors and the level title are set from outside through the public methods.
 */
#include "game/core/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/player/PlayerController.h"

namespace Tessarin::Main {

using Tools::Player::PlayerController;

namespace {
constexpr float settingsTweenSeconds = 0.3f;

void SlideTo(engine::GameObject& control, engine::Vector2 end, bool opening) {
    auto* rect = control.GetComponent<engine::RectTransform>();
    if (!rect) throw std::runtime_error("settings control \"" + control.Name() + "\" has no RectTransform");
    // OutBack shoots a little past the end and settles back, while InBack first draws away from
    // the end, so closing looks like opening in reverse.
    engine::Tweens::AnchoredPositionTo(
        *rect, [rect] { return rect->AnchoredPosition(); }, [rect](engine::Vector2 p) { rect->SetAnchoredPosition(p); },
        end, settingsTweenSeconds)
        .SetEase(opening ? engine::Ease::OutBack : engine::Ease::InBack);
}
}  // namespace

void UIManager::Awake() { CORE::UI = this; }

void UIManager::Start() {
    // CORE::DATA is dereferenced unchecked, so it must be set before this Start runs.
    GameData& data = *CORE::DATA;
    bool fps = data.FPS();
    // The stored values are put in silently and the listeners added last, so filling the toggles
    // does not write the settings back.
    soundToggle->SetIsOnWithoutNotify(data.Sound());
    vibrationToggle->SetIsOnWithoutNotify(data.Vibration());
    fpsToggle->SetIsOnWithoutNotify(fps);
    fpsPanel->SetActive(fps);
    moneyText->SetText(std::to_string(data.money));
    // The event is static and outlives this object, which is why OnDisable has to remove the
    // listener.
    PlayerController::OnTransitionStarted.AddListener(this, &UIManager::OpenApplyArea);
    if (data.LastLevel() <= 0) upgradeButtonParent->SetActive(false);

    soundToggle->onValueChanged.AddListener(this, &UIManager::OnSoundChanged);
    vibrationToggle->onValueChanged.AddListener(this, &UIManager::OnVibrationChanged);
    fpsToggle->onValueChanged.AddListener(this, &UIManager::OnFpsChanged);
}

void UIManager::OnDisable() { PlayerController::OnTransitionStarted.RemoveListener(this, &UIManager::OpenApplyArea); }

void UIManager::ToggleSettings(bool toggle) {
    // New tweens simply start: a panel still closing is not cut short.
    if (toggle) {
        // Closing the settings does not bring the title back; only the next Show does.
        if (levelTitle) levelTitle->Dismiss();
        SlideTo(soundToggle->GetGameObject(), {160, -210}, true);
        SlideTo(vibrationToggle->GetGameObject(), {95, -325}, true);
        SlideTo(fpsToggle->GetGameObject(), {160, -440}, true);
        SlideTo(*fpsPanel, {150, -600}, true);
    } else {
        // All three toggles return to the same point and so lie stacked; opening moves the sound
        // toggle, for example, from (95, -95) to (160, -210).
        SlideTo(soundToggle->GetGameObject(), {95, -95}, false);
        SlideTo(vibrationToggle->GetGameObject(), {95, -95}, false);
        SlideTo(fpsToggle->GetGameObject(), {95, -95}, false);
        SlideTo(*fpsPanel, {150, -300}, false);
    }
}

void UIManager::OpenApplyArea() { StartRoutine(ShowApplyAreaLater()); }

// A coroutine, so the event that triggers it returns at once and the wait holds nothing up.
engine::Routine UIManager::ShowApplyAreaLater() {
    co_await engine::WaitForSeconds(1);
    applyArea->SetActive(true);
}

void UIManager::ResetGame() { GetScene().GetRuntime()->LoadScene(1); }

void UIManager::SetLevelText(const std::string& text) { levelText->SetText(text); }
void UIManager::ShowLevelTitle(int number, const std::string& name) {
    if (levelTitle) levelTitle->Show(number, name);
}
void UIManager::SetMoneyText(const std::string& text) { moneyText->SetText(text); }

void UIManager::ShowError(const std::string& message) {
    // Kept before the check for errorText, so ErrorMessage() gives the message even in a scene
    // without that label.
    errorMessage = message;
    if (!errorText) return;
    errorText->SetText(message);
    errorText->GetGameObject().SetActive(true);
}

void UIManager::OnSoundChanged(bool on) { CORE::DATA->SetSound(on); }
void UIManager::OnVibrationChanged(bool on) { CORE::DATA->SetVibration(on); }
void UIManager::OnFpsChanged(bool on) {
    CORE::DATA->SetFPS(on);
    // The panel follows the toggle at once; the other two settings have nothing to switch here.
    fpsPanel->SetActive(on);
}

}  // namespace Tessarin::Main
