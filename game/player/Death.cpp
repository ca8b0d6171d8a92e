#include "game/player/Death.h"

#include "game/player/PlayerMovementController.h"

namespace Tessarin::Tools::Player {

Death::Death(PlayerMovementController& owner) : player(owner) { ToggleRB(false); }

void Death::OnStart() {}
void Death::OnStop() {}
void Death::ToggleRB(bool) {}

}  // namespace Tessarin::Tools::Player
