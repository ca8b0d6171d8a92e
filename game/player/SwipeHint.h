#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Tessarin::Tools::Player {

// Tells a first-time player that the runner steers: on the first level, while
// the runner runs, `hint` shows (a hand swinging from side to side over "Swipe
// to steer") until the player first steers. It never shows on a later level.
class SwipeHint : public engine::Component {
public:
    engine::Ref<engine::GameObject> hint;
    engine::Ref<engine::RectTransform> hand;  // swings about where it stands
    float swingUnits = 110;   // canvas units either side
    float swingSeconds = 1.4f;  // one swing there and back, of game time
    ENGINE_FIELDS(SwipeHint, hint, hand, swingUnits, swingSeconds)

    void CheckFields(engine::FieldCheck& check);
    void Start() override;
    void Update() override;

private:
    bool Wanted() const;
    void Swing();

    engine::Vector2 handRest{0, 0};
    float swingTime = 0;
};

}  // namespace Tessarin::Tools::Player
