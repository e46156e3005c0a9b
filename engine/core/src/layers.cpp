/*
 * Keeps 32 layer names, five of them preset, and looks them up in either direction. Mask builds on
 * that lookup to turn a name into a single bit.
 */
#include "engine/core/layers.h"

#include <array>

#include "engine/core/process_state.h"

namespace eng::Layers {
namespace {
struct State {
  std::array<std::string, 32> names;
  State() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
  }
};

std::array<std::string, 32>& Names() { return ProcessState::Get<State>().names; }
}  // namespace

void SetName(int layer, std::string_view name) {
  if (layer >= 0 && layer < 32) Names()[layer] = name;
}

int NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match one.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < 32 ? Names()[layer] : ""; }

LayerMask Mask(std::string_view name) {
  int layer = NameToLayer(name);
  // With the preset names, "Water" is layer 4 and gives 16.
  return layer < 0 ? 0 : LayerMask(1u) << layer;
}

}  // namespace eng::Layers
