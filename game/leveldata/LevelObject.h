#pragma once
#include <string>

#include "engine/core/Fields.h"
#include "game/leveldata/TransformInfo.h"

namespace Tessarin::Tools::LevelEditor {

// One placed object of a level layout.
struct LevelObject {
    std::string Object;          // name of the object template to copy
    bool ActiveSelf = true;
    std::string ParametersJSON;  // the object's parameter block, kept verbatim
    TransformInfo RootTransfrom;   // placement of the copy under the level parent
    TransformInfo ChildTransfrom;  // placement of the copy's first child

    ENGINE_FIELDS(LevelObject, Object, ActiveSelf, ParametersJSON, RootTransfrom, ChildTransfrom)
};

}  // namespace Tessarin::Tools::LevelEditor
