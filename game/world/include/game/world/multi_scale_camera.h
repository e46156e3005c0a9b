// Sets the main camera's orthographic size (and, for some policies, its aspect) from a design
// resolution when the scene starts, so the playground frames alike on every screen shape.
#pragma once

#include <cstdint>

#include "engine/core/component.h"

namespace eng {
class Camera;
}

enum class ScalePolicy : int32_t {
  SHOW_ALL = 0,
  EXACT_FIT = 1,
  FIXED_WIDTH = 2,
  FIXED_HEIGHT = 3,
  NO_BORDER = 4,
  STRETCH = 5,
};

class MultiScaleCamera final : public eng::Component {
 public:
  // The design resolution in pixels, and its pixels per world unit.
  float desiredWidth = 1920;
  float desiredHeight = 1080;
  float pixelsToUnits = 100;
  ScalePolicy scalePolicy = ScalePolicy::SHOW_ALL;

  // Frames `camera` for a screen of aspect `screen_aspect` (width over height).
  void Apply(eng::Camera& camera, float screen_aspect) const;

 protected:
  void Start() override;
};
