// Corrects a camera's zoom, once, on a screen whose shape is far from the one the scenes are
// laid out for, so that wide and narrow screens keep the important part in view.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace Tesk {

class SmartAspectRatio : public eng::Component {
 public:
  struct Aspect {
    int32_t x = 0, y = 0;  // a width-to-height ratio
    float type = 0;        // share of the correction: 0 none, 1 half, 2 full
  };

  int32_t defaultAspectX = 16;
  int32_t defaultAspectY = 9;
  // Walked in order; the first ratio not above the screen's is taken.
  std::vector<Aspect> aspects = {{13, 6, 1},  {37, 18, 1}, {18, 9, 1}, {16, 9, 0},
                                 {17, 10, 2}, {16, 10, 2}, {3, 2, 1},  {4, 3, 1}};

  static float SizeForAspect(float size, float aspect, float fraction, float defaultAspect);
  // The entry the walk takes for a screen ratio, or null when none is.
  static const Aspect* Match(const std::vector<Aspect>& aspects, float ratio);

 protected:
  void Awake() override;  // corrects the camera on the same object, then removes itself
};

}  // namespace Tesk
