#include "game/meta/PlatformCardUpgrade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/cards/PlatformController.h"
#include "game/meta/UpgradeButton.h"

namespace Tessarin::Tools::UpgradeSystem {

void PlatformCardUpgrade::Start() {
    auto* upgrade = GetComponent<UpgradeButton>();
    if (!upgrade)
        throw engine::MissingReferenceError("PlatformCardUpgrade on \"" + GetGameObject().Name() +
                                            "\" needs an UpgradeButton");
    upgrade->OnUpgrade.AddListener(this, &PlatformCardUpgrade::BuyCard);
}

void PlatformCardUpgrade::BuyCard() {
    auto* row = GetScene().FindObjectOfType<PlatformController>();
    if (!row) {
        // No rig (a level that could not be built): the card still counts and shows at the next level start.
        engine::Debug::LogWarning("no platform row in the scene; the bought platform card waits for the next level");
        return PlatformController::CountBoughtCard();
    }
    row->UpgradeCardSlot();
}

}  // namespace Tessarin::Tools::UpgradeSystem
