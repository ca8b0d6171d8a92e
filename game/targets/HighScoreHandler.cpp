/*
 * Stores a run's finish distance and keeps the marker at the best one, on start and after a new
 * record.
 */
#include "game/targets/HighScoreHandler.h"

#include "engine/core/Transform.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "engine/tween/Tweens.h"

namespace Tessarin {

void HighScoreHandler::CheckNewHighScore(float posZ) {
    Main::RunTally::finishDistance = posZ;
    // The distance is tallied above even without a record; an equal distance leaves the marker
    // where it is.
    if (posZ <= Main::Services::GetFloat("HighScore", 0)) return;
    Main::Services::SetFloat("HighScore", posZ);
    GoToHighScore();
}

void HighScoreHandler::GoToHighScore() {
    auto& t = GetTransform();
    engine::Vector3 p = t.LocalPosition();
    p.z = Main::Services::GetFloat("HighScore", 0);
    engine::Tweens::MoveLocal(t, p, 0.5f);
}

}  // namespace Tessarin
