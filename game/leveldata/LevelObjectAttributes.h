#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tessarin::Tools::LevelEditor {

// Authoring data on an object template (placement grid footprint); the game never reads it.
class LevelObjectAttributes : public engine::Component {
public:
    bool selectable = false;
    engine::Vector2 Tile{0, 0};
    float Height = 0;

    ENGINE_FIELDS(LevelObjectAttributes, selectable, Tile, Height)
};

}  // namespace Tessarin::Tools::LevelEditor
