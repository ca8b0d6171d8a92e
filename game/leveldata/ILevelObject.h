#pragma once
#include <string>

namespace Tessarin::Tools::LevelEditor {

// A component tuned per placement: its parameter block travels as JSON text in
// the level layout.
class ILevelObject {
public:
    virtual ~ILevelObject() = default;
    // The parameter block as indented JSON text.
    virtual std::string SaveParameters() = 0;
    // Overwrites the parameter block from JSON text and applies it; throws on malformed text.
    virtual void LoadParameters(const std::string& json) = 0;
};

}  // namespace Tessarin::Tools::LevelEditor
