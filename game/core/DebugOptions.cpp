#include "game/core/DebugOptions.h"

#include <algorithm>

#include "game/core/CORE.h"
#include "game/core/LevelManager.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"

namespace Tessarin::Main {

void DebugOptions::Reset() { CORE::UI->ResetGame(); }

int DebugOptions::LastLevel() { return std::max(0, Services::GetInt("LastLevel", 0)); }
void DebugOptions::SetLastLevel(int value) { Services::SetInt("LastLevel", std::max(0, value)); }

bool DebugOptions::TutorialFinished() { return Services::GetInt("TutorialFinished", 0) == 1; }
void DebugOptions::SetTutorialFinished(bool value) { Services::SetInt("TutorialFinished", value ? 1 : 0); }

void DebugOptions::FinishGame() { CORE::LEVELMANAGER->FinishGame(); }
void DebugOptions::GameOver() { CORE::LEVELMANAGER->GameOver(); }

int DebugOptions::Money() { return std::max(0, Services::GetInt("Money", 0)); }
void DebugOptions::SetMoney(int value) { Services::SetInt("Money", std::max(0, value)); }

void DebugOptions::Register() {}

}  // namespace Tessarin::Main
