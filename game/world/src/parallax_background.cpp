/*
 * Moves the layers of a scrolling background together. Bind stores the cameras and the two lists
 * of planes, and Init then sets the planes up, centres this object on the camera and runs
 * MovePlanes once. Each later MovePlanes turns the current scroll into a shift since the last call
 * and passes it on with a reference point and a common factor, so planes with different factors
 * slide at different speeds.
 */
#include "game/world/parallax_background.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/shell/shooting_base.h"
#include "game/shell/wiring_check.h"

void ParallaxBackground::Bind(const Wiring& w) {
  Cam = w.camera;
  ActionCamera = w.action_camera;
  MovingPlanes.assign(w.moving_planes.begin(), w.moving_planes.end());
  StaticPlanes.assign(w.static_planes.begin(), w.static_planes.end());
  // Static planes and the action camera are optional, so only the camera and the moving planes are
  // checked.
  WiringCheck("ParallaxBackground")
      .Require(w.camera, "camera")
      .Require(!w.moving_planes.empty(), "moving_planes")
      .Report();
}

void ParallaxBackground::Init() {
  const eng::Camera* cam = Cam.get();
  if (!cam) eng::log::Warning("ParalaxBackground: no camera; the planes cover no screen width");
  // The view's half width in world units; it is 0 without a camera, which puts the planes' wrap
  // bound closer to the centre.
  const float half_width = cam ? 2 * cam->orthographicSize * cam->aspect() * 0.5f : 0;
  const eng::Vec3 c = CameraPosition();
  const eng::Vec3 reference{c.x + offset.x, c.y + offset.y, 0};
  for (auto& plane : MovingPlanes)
    if (plane) plane->Init(reference, half_width);
  for (auto& plane : StaticPlanes)
    if (plane) plane->Init(reference, half_width);
  ResetPlanes();
  height_range = max_y - min_y;
  MovePlanes();
}

void ParallaxBackground::ResetPlanes() {
  const eng::Vec3 c = CameraPosition();
  LastCamPos = c.x;
  const float z = transform().position().z;
  transform().SetPosition({c.x + offset.x, c.y + offset.y, z + offset.z});
}

void ParallaxBackground::MovePlanes() {
  // With no shooting scene the scroll is 0, so once LastCamPos is 0 too the planes stay where they
  // are.
  const float scroll = ShootingBase::Current() ? ShootingBase::Current()->CamPosX : 0;
  Shift.x = scroll - LastCamPos;
  LastCamPos = scroll;
  const eng::Vec3 c = CameraPosition();
  const eng::Vec3 reference{c.x + offset.x, c.y + offset.y, c.z};
  const float m = ReferenceFactor();
  for (auto& plane : MovingPlanes)
    if (plane) plane->MoveBackground(Shift, reference, m);
  for (auto& plane : StaticPlanes)
    if (plane) plane->MoveBackground(Shift, reference, m);
}

void ParallaxBackground::Release() {
  for (auto& plane : MovingPlanes)
    if (plane) plane->Release();
  for (auto& plane : StaticPlanes)
    if (plane) plane->Release();
}

eng::Vec3 ParallaxBackground::CameraPosition() const {
  if (ActionCamera) return ActionCamera->transform().position();
  if (Cam) return Cam->transform().position();
  return {};
}

float ParallaxBackground::ReferenceFactor() const {
  // The order of MovingPlanes matters: its last entry is the measure for the height play of both
  // lists, and an empty last entry turns that play off.
  if (MovingPlanes.empty() || !MovingPlanes.back()) return 0;
  return MovingPlanes.back()->parallaxFactor;
}
