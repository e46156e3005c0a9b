// Pins a world object to an edge, the centre, or a fraction of the half-size of what the
// game camera sees, once when created or at its first activation.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Camera;
}

namespace Tesk {

class Alignment : public eng::Component {
 public:
  enum class hAlignment : int32_t { none = 0, left = 1, center = 2, right = 3, centerRelative = 4 };
  enum class vAlignment : int32_t { none = 0, top = 1, center = 2, bottom = 3, centerRelative = 4 };

  bool awakeApply = true;  // false: align at the first activation instead
  bool relative = false;   // centerRelative on both axes
  vAlignment vAlign = vAlignment::none;
  hAlignment hAlign = hAlignment::none;
  // World units, or a fraction of the half-size for centerRelative.
  float xOffset = 0;
  float yOffset = 0;

  void SetAlignment();
  static eng::Vec3 CalculatePosition(eng::Vec3 current, const eng::Camera& mainCamera,
                                     hAlignment horizontal, vAlignment vertical, float xOffset,
                                     float yOffset);
  // The offsets that CalculatePosition turns into `position`.
  static eng::Vec2 CalculateOffsetForPosition(eng::Vec3 position, const eng::Camera& mainCamera,
                                              hAlignment horizontal, vAlignment vertical);
  // Outdated: for old placements, keeps the current position as relative offsets.
  void GetRelativePosition();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace Tesk
