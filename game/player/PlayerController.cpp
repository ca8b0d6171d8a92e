#include "game/player/PlayerController.h"

namespace Tessarin::Tools::Player {

void PlayerController::Awake() { Instance = this; }

}  // namespace Tessarin::Tools::Player
