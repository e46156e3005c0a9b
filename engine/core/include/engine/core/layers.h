// The 32 object layers by name, and masks of them (bit n is layer n).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xffffffffu;

namespace Layers {
// Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI" exist
// from the start; the scenes name the rest.
void SetName(int layer, std::string_view name);
int NameToLayer(std::string_view name);  // -1 when no layer has that name
std::string LayerToName(int layer);      // "" for an unnamed layer
LayerMask Mask(std::string_view name);   // 0 for an unknown name
}  // namespace Layers

}  // namespace eng
