/*
 * Backs the debug console page with static functions. Register binds them to labels; the value
 * entries read and write the store through Services, while the actions call the running UI and
 * level managers. The actions therefore need a game scene whose managers are registered in CORE.
 */
#include "game/core/DebugOptions.h"

#include "engine/debug/DebugPages.h"

#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"

namespace Tessarin::Main {

void DebugOptions::Reset() { CORE::UI->ResetGame(); }

int DebugOptions::LastLevel() { return Services::GetIntInRange("LastLevel", 0, 0, GameData::MaxLevelCounter); }
// Clamped before storing, so a typed 1000000 is stored as 999999 with a warning that names the
// debug page.
void DebugOptions::SetLastLevel(int value) {
    Services::SetInt("LastLevel", GameData::ClampLevelCounter(value, "debug page: LastLevel"));
}

// Only a stored 1 counts as finished, the same test GameData makes.
bool DebugOptions::TutorialFinished() { return Services::GetInt("TutorialFinished", 0) == 1; }
void DebugOptions::SetTutorialFinished(bool value) { Services::SetInt("TutorialFinished", value ? 1 : 0); }

void DebugOptions::FinishGame() { CORE::LEVELMANAGER->FinishGame(); }
void DebugOptions::GameOver() { CORE::LEVELMANAGER->GameOver(); }

int DebugOptions::Money() { return Services::GetIntInRange("Money", 0, 0, GameData::MaxMoney); }
// The running GameData keeps its own money field, so its next SaveMoney writes over the value set
// here.
void DebugOptions::SetMoney(int value) { Services::SetInt("Money", GameData::ClampMoney(value, "debug page: Money")); }

void DebugOptions::Register() {
    engine::DebugPage& page = engine::DebugConsolePages::Page(PageName);
    // Emptying the page first keeps a second registration from listing every entry twice.
    page.Clear();
    // The console has no categories of its own: each label leads with its category.
    page.AddAction("Set Level / Reset", &DebugOptions::Reset);
    page.AddInt("Set Level / LastLevel", &DebugOptions::LastLevel, &DebugOptions::SetLastLevel);
    page.AddBool("Set Level / TutorialFinished", &DebugOptions::TutorialFinished, &DebugOptions::SetTutorialFinished);
    page.AddAction("Level Manager / FinishGame", &DebugOptions::FinishGame);
    page.AddAction("Level Manager / GameOver", &DebugOptions::GameOver);
    page.AddInt("Settings / Money", &DebugOptions::Money, &DebugOptions::SetMoney);
}

}  // namespace Tessarin::Main
