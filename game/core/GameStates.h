#pragma once
#include "engine/core/EnumRange.h"
#include <cstdint>

namespace Tessarin::Main {

// The game's global state.
enum class GameStates : int32_t {
    PreGame = 0,   // level loaded, waiting for the start
    Tutorial = 1,  // level running, tutorial not yet finished
    OnGame = 2,    // level running
    Win = 3,
    Fail = 4,
};
ENGINE_ENUM_RANGE(GameStates, PreGame, Fail)

// The level is being played in either of the two running states; the game
// never asks for one of them alone.
constexpr bool IsPlaying(GameStates s) { return s == GameStates::Tutorial || s == GameStates::OnGame; }

// The state's name as reports show it ("Win").
constexpr const char* GameStateName(GameStates s) {
    switch (s) {
        case GameStates::PreGame: return "PreGame";
        case GameStates::Tutorial: return "Tutorial";
        case GameStates::OnGame: return "OnGame";
        case GameStates::Win: return "Win";
        case GameStates::Fail: return "Fail";
    }
    return "Unknown";
}

}  // namespace Tessarin::Main
