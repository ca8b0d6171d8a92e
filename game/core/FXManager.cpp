/*
 * Registers the newest FXManager in CORE, replacing the reference held before.
 */
#include "game/core/FXManager.h"

#include "game/core/CORE.h"

namespace Tessarin::Main {

void FXManager::Awake() { CORE::FX = this; }
void FXManager::Play(const std::string&) {}

}  // namespace Tessarin::Main
