// The screen's edges in world units and screen/world conversion, through the interface camera
// when the scene has one and the main camera otherwise. Nothing is cached: the values follow
// the camera as it moves.
#pragma once

#include "engine/core/math.h"

namespace eng {
class Camera;
}

class GetScreen {
 public:
  static constexpr const char* kCameraName = "GUI Camera";

  static float left();
  static float bottom();
  static float right();
  static float top();
  static float width() { return right() - left(); }
  static float height() { return top() - bottom(); }

  static eng::Vec3 ScreenToWorldPoint(eng::Vec3 screen);
  static eng::Vec2 WorldToScreenPoint(eng::Vec3 world);

  // The last camera named kCameraName, else the main camera; null when there is neither.
  static eng::Camera* ConversionCamera();
};
