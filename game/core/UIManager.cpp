/*
 * Registers the HUD in CORE, loads the game scene anew on request, and holds the latest error
 * message for ErrorMessage to return.
 */
#include "game/core/UIManager.h"

#include "engine/core/Runtime.h"
#include "game/core/CORE.h"

namespace Tessarin::Main {

void UIManager::Awake() { CORE::UI = this; }
void UIManager::ResetGame() { GetScene().GetRuntime()->LoadScene(1); }
void UIManager::SetLevelText(const std::string&) {}
void UIManager::SetMoneyText(const std::string&) {}
void UIManager::ShowError(const std::string& message) { errorMessage = message; }

}  // namespace Tessarin::Main
