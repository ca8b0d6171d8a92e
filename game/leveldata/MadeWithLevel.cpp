#include "game/leveldata/MadeWithLevel.h"

namespace Tessarin::Tools::LevelEditor {

void MadeWithLevel::CheckFields(engine::FieldCheck& check) {
    check.Within("streamDistance", streamDistance, 0.0f, MostStreamDistance, 0.0f);
}

}  // namespace Tessarin::Tools::LevelEditor
