#include "game/targets/HighScoreHandler.h"

#include "engine/core/Transform.h"
#include "game/targets/Links.h"
#include "game/targets/Motion.h"

namespace Tessarin {

void HighScoreHandler::CheckNewHighScore(float posZ) {
    if (posZ <= Links::GetFloat("HighScore", 0)) return;
    Links::SetFloat("HighScore", posZ);
    GoToHighScore();
}

void HighScoreHandler::GoToHighScore() {
    auto& t = GetTransform();
    engine::Vector3 p = t.LocalPosition();
    p.z = Links::GetFloat("HighScore", 0);
    Motion::LocalMove(t, p, 0.5f);
}

}  // namespace Tessarin
