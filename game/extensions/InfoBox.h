#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Tessarin::Extentions {

// A note on a scene object for the people who edit the scene.
class InfoBox : public engine::Component {
public:
    std::string Info;
    bool editMode = false;

    ENGINE_FIELDS(InfoBox, Info, editMode)

    // "Toggle Edit" in the editor's context menu.
    void ToggleEditMode() { editMode = !editMode; }
};

}  // namespace Tessarin::Extentions
