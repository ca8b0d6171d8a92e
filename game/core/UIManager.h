#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/LevelTitle.h"

namespace Tessarin::Main {

// The heads-up display: level and money labels, the settings panel with its
// three toggles and the frame-counter panel, the upgrade buttons and the apply
// area of the transition phase.
class UIManager : public engine::Component {
public:
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::GameObject> upgradeButtonParent;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::GameObject> fpsPanel;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrationToggle;
    engine::Ref<engine::Toggle> fpsToggle;
    engine::Ref<engine::GameObject> applyArea;
    // Where a level that cannot be loaded is explained to the player.
    engine::Ref<engine::Text> errorText;
    // The level's number and name at the start (none in a scene without it).
    engine::Ref<LevelTitle> levelTitle;

    ENGINE_FIELDS(UIManager, levelText, upgradeButtonParent, moneyText, fpsPanel, soundToggle, vibrationToggle,
                  fpsToggle, applyArea, errorText, levelTitle)

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // Fans the settings toggles out (true) or stacks them back (false).
    void ToggleSettings(bool toggle);
    // Shows the apply area one second of game time later.
    void OpenApplyArea();
    // Loads the game scene (build index 1) anew.
    void ResetGame();

    void SetLevelText(const std::string& text);
    void ShowLevelTitle(int number, const std::string& name);
    void SetMoneyText(const std::string& text);
    // A message the player must see instead of the level (a broken level file).
    void ShowError(const std::string& message);
    const std::string& ErrorMessage() const { return errorMessage; }

private:
    engine::Routine ShowApplyAreaLater();
    void OnSoundChanged(bool on);
    void OnVibrationChanged(bool on);
    void OnFpsChanged(bool on);

    std::string errorMessage;
};

}  // namespace Tessarin::Main
