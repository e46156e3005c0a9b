// The world rectangle the orthographic game camera sees, and point conversions through it.
#pragma once

#include "engine/core/math.h"

namespace eng {
class Camera;
}

namespace Tesk {

class GetScreen {
 public:
  // The main camera; otherwise the first camera named "Main Camera"; otherwise the first
  // camera; otherwise none.
  static eng::Camera* FindCamera();

  // Edges and size in world units, for FindCamera(); 0 when there is no camera.
  static float left();
  static float right();
  static float bottom();
  static float top();
  static float width();
  static float height();
  // The corners of what `cam` sees, at its depth.
  static eng::Vec3 MinWorld(const eng::Camera& cam);
  static eng::Vec3 MaxWorld(const eng::Camera& cam);

  // Screen pixels (origin bottom left) to world units and back, through FindCamera().
  static eng::Vec3 ScreenToWorldPoint(eng::Vec3 point);
  static eng::Vec2 WorldToScreenPoint(eng::Vec3 point);
};

}  // namespace Tesk
