#pragma once
#include "engine/core/Ref.h"

namespace Tessarin::Main {

class SDK;
class FXManager;
class UIManager;
class GameData;
class Debugger;
class LevelManager;

// Where every component finds the core managers of the game scene. Each manager
// stores itself here when it is created; the references outlive a scene reload
// and read null once their manager is gone, until the new managers overwrite them.
class CORE {
public:
    CORE() = delete;

    static inline engine::Ref<Main::SDK> SDK;
    static inline engine::Ref<FXManager> FX;
    static inline engine::Ref<UIManager> UI;
    static inline engine::Ref<GameData> DATA;
    // Keeps the first Debugger ever registered, even once it is destroyed.
    static inline engine::Ref<Debugger> DEBUG;
    static inline engine::Ref<LevelManager> LEVELMANAGER;

    // Forgets every registration, as at process start (used by tests that
    // build several game scenes in one process).
    static void Clear();
};

}  // namespace Tessarin::Main
