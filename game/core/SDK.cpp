/*
 * Makes this component reachable through CORE::SDK from its Awake on.
 */
#include "game/core/SDK.h"

#include "game/core/CORE.h"

namespace Tessarin::Main {

void SDK::Awake() { CORE::SDK = this; }

}  // namespace Tessarin::Main
