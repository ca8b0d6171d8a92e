#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tessarin::Main {

class LevelManager;

// The screens at the end of a level, shown when the level flow announces the
// end. A win shows "Level N complete" over the level's name, the money earned in the level counting
// up, and the reward wheel (SpinWheel), whose buttons move on to the next
// level. A loss shows "Level N failed" and a retry button that plays the same
// level again. Each screen covers the whole display: a tap beside its buttons
// does nothing.
class LevelEndScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> winScreen;
    engine::Ref<engine::Text> winTitle;
    // The level's name under the title (its layout's; empty for none).
    engine::Ref<engine::Text> winName;
    engine::Ref<engine::Text> earnedText;
    // Seconds the earned money takes to count up to its amount.
    float countSeconds = 0.8f;
    engine::Ref<engine::GameObject> loseScreen;
    engine::Ref<engine::Text> loseTitle;
    engine::Ref<engine::Button> retryButton;
    ENGINE_FIELDS(LevelEndScreen, winScreen, winTitle, winName, earnedText, countSeconds, loseScreen, loseTitle, retryButton)

    void CheckFields(engine::FieldCheck& check);
    void Start() override;
    void OnDisable() override;
    void Update() override;

    // The retry button's click: the game scene loads again with the level counter unchanged.
    void Retry();

private:
    void OnLevelEnded();
    void Show();
    void CountUp();

    engine::Ref<LevelManager> levelEndSource;
    // The end is announced before the level flow sets Win or Fail: the screen is chosen in the next Update.
    bool endAnnounced = false;
    bool retrying = false;
    int earned = 0;
    double shownAt = 0;
};

}  // namespace Tessarin::Main
