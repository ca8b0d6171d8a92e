#pragma once

namespace Tessarin::Main {

// The game's page of the in-game debug console, in three categories:
// "Set Level" (Reset, LastLevel, TutorialFinished), "Level Manager"
// (FinishGame, GameOver) and "Settings" (Money). The LastLevel and Money
// entries work on the stored values only; the game picks them up at the next
// scene load.
class DebugOptions {
public:
    static void Reset();
    static int LastLevel();
    static void SetLastLevel(int value);
    static bool TutorialFinished();
    static void SetTutorialFinished(bool value);
    static void FinishGame();
    static void GameOver();
    static int Money();
    static void SetMoney(int value);

    // Adds the page to the debug console.
    static void Register();
};

}  // namespace Tessarin::Main
