#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/player/CrowdController.h"

namespace Tessarin::Tools::Player {

// The crowd sample's controls: the add and remove buttons and the member count.
// New members come a few a frame rather than all at once, so a big crowd grows
// without a frame of hundreds of overlapping bodies pushing each other apart.
class CrowdControls : public engine::Component {
public:
    engine::Ref<CrowdController> crowd;
    engine::Ref<engine::Button> addButton;
    engine::Ref<engine::Button> removeButton;
    engine::Ref<engine::Text> countText;
    int32_t startMembers = 0;     // members the crowd starts with
    int32_t membersPerPress = 10;  // members one press adds or removes
    int32_t spawnsPerFrame = 5;
    int32_t maxMembers = 300;      // the add button does nothing beyond this
    ENGINE_FIELDS(CrowdControls, crowd, addButton, removeButton, countText, startMembers, membersPerPress,
                  spawnsPerFrame, maxMembers)

    void Awake() override;
    void Start() override;
    void Update() override;

    void Add();
    void Remove();
    // Members in the crowd and on their way.
    int MemberCount() const;

private:
    void ShowCount();
    int waiting = 0;  // members still to spawn
};

}  // namespace Tessarin::Tools::Player
