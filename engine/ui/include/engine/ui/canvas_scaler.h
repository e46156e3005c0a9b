// Sets its canvas's scale factor each frame: a constant one, or one that follows the screen's
// size against a reference resolution (matching width, height or a mix, or the smaller or
// larger of the two ratios).
#pragma once

#include "engine/core/math.h"
#include "engine/ui/ui_behaviour.h"

namespace eng {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode {
  MatchWidthOrHeight,  // between the width ratio (0) and the height ratio (1), in log space
  Expand,              // the smaller ratio: the whole reference area stays on screen
  Shrink,              // the larger ratio: the reference area covers the screen
};

class CanvasScaler final : public UiBehaviour {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // constant pixel size
  Vec2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0..1

  // Screen pixels per canvas unit on a screen of `screen` pixels.
  float ScaleFor(Vec2 screen) const;
};

}  // namespace eng
