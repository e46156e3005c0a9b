#include "engine/core/layers.h"

#include <array>

namespace eng::Layers {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

void SetName(int layer, std::string_view name) {
  if (layer >= 0 && layer < 32) Names()[layer] = name;
}

int NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : ""; }

LayerMask Mask(std::string_view name) {
  int layer = NameToLayer(name);
  return layer < 0 ? 0 : LayerMask(1u) << layer;
}

}  // namespace eng::Layers
