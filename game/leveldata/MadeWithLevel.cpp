/*
 * Checks a template's streamDistance against 0 and the same upper limit that a layout's distance
 * has.
 */
#include "game/leveldata/MadeWithLevel.h"

#include "game/leveldata/LevelData.h"

namespace Tessarin::Tools::LevelEditor {

void MadeWithLevel::CheckFields(engine::FieldCheck& check) {
    check.Within("streamDistance", streamDistance, 0.0f, LevelData::MostStreamDistance, 0.0f);
}

}  // namespace Tessarin::Tools::LevelEditor
