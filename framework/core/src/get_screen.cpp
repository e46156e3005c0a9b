/*
 * Gives the edges and size of the visible area in world units, and converts points between screen
 * and world. Each call looks up the camera afresh, so a change of camera takes effect at once.
 * With no camera at all the results are zero.
 */
#include "framework/core/get_screen.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace Tesk {

// Prefers the main camera, then one whose object is called "Main Camera", then the first in the
// list.
eng::Camera* GetScreen::FindCamera() {
  if (eng::Camera* main = eng::Camera::main()) return main;
  const auto& cameras = eng::Camera::allCameras();
  for (eng::Camera* c : cameras)
    if (c->gameObject()->name() == "Main Camera") return c;
  return cameras.empty() ? nullptr : cameras.front();
}

// Half the height is orthographicSize and half the width is that times the aspect: size 5 and
// aspect 2 at the origin give (-10, -5). Rotation is not considered, so the camera must be
// orthographic and upright.
eng::Vec3 GetScreen::MinWorld(const eng::Camera& cam) {
  eng::Vec3 p = cam.transform().position();
  float s = cam.orthographicSize, a = cam.aspect();
  return {p.x - s * a, p.y - s, p.z};
}

eng::Vec3 GetScreen::MaxWorld(const eng::Camera& cam) {
  eng::Vec3 p = cam.transform().position();
  float s = cam.orthographicSize, a = cam.aspect();
  return {p.x + s * a, p.y + s, p.z};
}

float GetScreen::left() {
  eng::Camera* c = FindCamera();
  return c ? MinWorld(*c).x : 0;
}
float GetScreen::right() {
  eng::Camera* c = FindCamera();
  return c ? MaxWorld(*c).x : 0;
}
float GetScreen::bottom() {
  eng::Camera* c = FindCamera();
  return c ? MinWorld(*c).y : 0;
}
float GetScreen::top() {
  eng::Camera* c = FindCamera();
  return c ? MaxWorld(*c).y : 0;
}
float GetScreen::width() {
  eng::Camera* c = FindCamera();
  return c ? 2 * c->orthographicSize * c->aspect() : 0;
}
float GetScreen::height() {
  eng::Camera* c = FindCamera();
  return c ? 2 * c->orthographicSize : 0;
}

eng::Vec3 GetScreen::ScreenToWorldPoint(eng::Vec3 point) {
  eng::Camera* c = FindCamera();
  return c ? c->ScreenToWorldPoint(point) : eng::Vec3{};
}

eng::Vec2 GetScreen::WorldToScreenPoint(eng::Vec3 point) {
  eng::Camera* c = FindCamera();
  if (!c) return {};
  eng::Vec3 s = c->WorldToScreenPoint(point);
  return {s.x, s.y};
}

}  // namespace Tesk
