/*
 * Resets all six manager references, DEBUG included, so that the next Debugger to awake can take
 * the slot again.
 */
#include "game/core/CORE.h"

#include "game/core/Debugger.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/SDK.h"
#include "game/core/UIManager.h"

namespace Tessarin::Main {

void CORE::Clear() {
    SDK.Reset();
    FX.Reset();
    UI.Reset();
    DATA.Reset();
    DEBUG.Reset();
    LEVELMANAGER.Reset();
}

}  // namespace Tessarin::Main
