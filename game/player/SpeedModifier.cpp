#include "game/player/SpeedModifier.h"

namespace Tessarin {

void SpeedModifier::Start() {}

}  // namespace Tessarin
