#include "game/core/Debugger.h"

#include "game/core/CORE.h"

namespace Tessarin::Main {

void Debugger::Awake() {
    // "Empty" means never set: a destroyed first Debugger still holds the slot.
    if (!CORE::DEBUG.GetAnchor()) CORE::DEBUG = this;
}

}  // namespace Tessarin::Main
