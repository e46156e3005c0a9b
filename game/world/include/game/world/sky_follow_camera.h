// Keeps the sky in view: puts its object at the camera's x and y (plus an offset) after the
// camera has moved each frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class Camera;
}

class SkyFollowCamera : public eng::Component {
 public:
  eng::Handle<eng::Camera> Cam;
  eng::Vec2 offset;  // world units from the camera's centre

  // Snaps to the camera now (the scene calls it once built, so the first frame is right).
  void Follow();

 protected:
  void LateUpdate() override { Follow(); }
};
