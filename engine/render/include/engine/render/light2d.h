// Scene lights: a light tints every renderer on the sorting layers it targets, multiplying
// their colour by its colour times its intensity. Lights on one layer add up, channel by
// channel, and the sum is held at 1 (drawing can darken and tint, not brighten). A layer
// without a light is drawn untinted.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class Light2D final : public Component {
 public:
  Light2D();
  ~Light2D() override;

  Color color = Color::White();  // alpha unused
  float intensity = 1;
  std::vector<int> targetSortingLayers;  // sorting layer ids; none lights nothing

  // Targets the named layers; names not in the sorting layers are logged and left out.
  void SetTargetSortingLayers(const std::vector<std::string>& names);
  bool Targets(int sorting_layer_id) const;

  // Every light alive, in creation order.
  static const std::vector<Light2D*>& all();
};

namespace Lights {
// Fills `tints` (one per sorting layer, by draw index) with what active lights give each
// layer, white for an unlit one. Reuses the vector's storage.
void LayerTints(std::vector<Color>& tints);
}  // namespace Lights

}  // namespace eng
