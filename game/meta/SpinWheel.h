#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/meta/Handle.h"

namespace Tessarin::Tools::SpinWheel {

// The reward wheel of the win screen. While enabled the wheel turns half a turn
// a second and the texts show the offer under the pointer: "Claim 3x" and the
// extra money it brings, "+240". Claiming stops the wheel and stores the money
// with the level's earnings times the multiplier on top; declining stores the
// money as it is. Either way the game scene loads again for the next level,
// `reloadDelay` seconds later, so the player sees the choice taken.
// The slices are the wheel's children with a 2D collider, each named after its
// multiplier ("x2", "1.5").
class SpinWheel : public engine::Component {
public:
    static constexpr float DegreesPerSecond = 180;

    engine::Ref<engine::RectTransform> wheel;
    engine::Ref<Handle> handle;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> moneyText;
    // The buttons whose clicks claim (ButtonHandler) and decline (RefuseOffer).
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> refuseButton;
    float reloadDelay = 0.6f;
    ENGINE_FIELDS(SpinWheel, wheel, handle, infoText, moneyText, claimButton, refuseButton, reloadDelay)

    // reloadDelay outside 0..10 seconds is put right.
    void CheckFields(engine::FieldCheck& check);

    float Multiplier() const { return handle->multiplier; }
    // The offer was claimed or declined; the scene is about to change.
    bool Decided() const { return decided; }

    void Start() override;
    void Update() override;

    void ButtonHandler();
    void RefuseOffer();

private:
    // Names every slice whose name holds no multiplier: it never changes the offer.
    void CheckSlices() const;
    void LoadNextLevel();

    // The first choice counts: a second click before the scene changes does nothing.
    bool decided = false;
};

}  // namespace Tessarin::Tools::SpinWheel
