#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Tools::UpgradeSystem {

// Joins an upgrade button to the platform row: every level bought there is one
// more bought platform card (or a star for one), put on the rig's slots at once
// and rebuilt at every level start from the stored count.
class PlatformCardUpgrade : public engine::Component {
public:

    void Start() override;

private:
    void BuyCard();
};

}  // namespace Tessarin::Tools::UpgradeSystem
