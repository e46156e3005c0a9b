#include "engine/ui/canvas_scaler.h"

#include <cmath>

namespace eng {

float CanvasScaler::ScaleFor(Vec2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
  if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(screen.x > 0) ||
      !(screen.y > 0))
    return 1;
  float wx = screen.x / referenceResolution.x, hy = screen.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(wx, hy);
    case ScreenMatchMode::Shrink:
      return std::max(wx, hy);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float t = mathf::Clamp01(matchWidthOrHeight);
  return std::exp2(mathf::LerpUnclamped(std::log2(wx), std::log2(hy), t));
}

}  // namespace eng
