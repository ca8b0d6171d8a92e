#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Named physics layers (0 to 31) and masks over them.
namespace Layers {
constexpr int Count = 32;
// -1 when no layer has that name.
int NameToLayer(const std::string& name);
std::string LayerToName(int layer);
void Define(int layer, const std::string& name);
uint32_t Mask(std::initializer_list<const char*> names);
constexpr uint32_t Everything = 0xFFFFFFFFu;
}  // namespace Layers

}  // namespace engine
