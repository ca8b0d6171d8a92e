#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Tessarin::Main {

// The heads-up display: level and money labels, the settings panel with its
// three toggles and the frame-counter panel, the upgrade buttons and the apply
// area of the transition phase.
class UIManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> upgradeButtonParent;
    engine::Ref<engine::GameObject> fpsPanel;
    engine::Ref<engine::GameObject> applyArea;

    ENGINE_FIELDS(UIManager, upgradeButtonParent, fpsPanel, applyArea)

    void Awake() override;

    // Loads the game scene (build index 1) anew.
    void ResetGame();

    void SetLevelText(const std::string& text);
    void SetMoneyText(const std::string& text);
    // A message the player must see instead of the level (a broken level file).
    void ShowError(const std::string& message);
    const std::string& ErrorMessage() const { return errorMessage; }

private:
    std::string errorMessage;
};

}  // namespace Tessarin::Main
