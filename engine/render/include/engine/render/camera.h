// Orthographic cameras: each shows the world around its object's position, orthographicSize
// world units above and below the centre, on the whole screen. Screen points are pixels with
// the origin at the bottom left and y up; viewport points run 0..1 over the screen.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace eng {

enum class CameraClearFlags { SolidColor, Nothing };

class Camera final : public Component {
 public:
  Camera();
  ~Camera() override;

  float orthographicSize = 5;  // half the view height, world units
  Color backgroundColor = Color::Black();
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0;  // cameras draw from the lowest depth up; ties in creation order
  LayerMask cullingMask = kAllLayers;  // object layers this camera draws
  // Drawn after the interface canvases instead of before them: a full-screen cover that must
  // hide the interface too (a fade) is shown by such a camera.
  bool drawOverInterface = false;

  // Width over height: the screen's unless set; a set aspect stretches the view to the screen.
  float aspect() const;
  void set_aspect(float aspect);
  void ResetAspect();
  int pixelWidth() const;
  int pixelHeight() const;

  // z: a screen or viewport point's z is its distance in front of the camera; the world point
  // gets the camera's z plus that distance, and the reverse.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

  // World units to drawing pixels (origin top left, y down) over a width × height target.
  Transform::Matrix ViewMatrix(float width, float height) const;

  // The first enabled camera, in creation order, on an active object tagged "MainCamera".
  static Camera* main();
  // Enabled cameras on active objects, in creation order. The list is refreshed on each call.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount();

 private:
  float aspect_ = 0;  // 0: follow the screen
};

}  // namespace eng
