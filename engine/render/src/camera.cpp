/*
 * Converts between world, viewport and screen coordinates for orthographic cameras, and keeps a
 * process-wide list of the cameras that exist. The constructor and destructor keep that list
 * current, while main and allCameras filter it at each call. Viewport coordinates run from 0 to 1
 * across the view, and the screen conversions go through them.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/process_state.h"

namespace eng {
namespace {

struct Registry {
  std::vector<Camera*> created;  // creation order
  std::vector<Camera*> enabled;  // the last allCameras() answer
};

Registry& R() { return ProcessState::Get<Registry>(); }

bool Usable(const Camera* c) { return c->isActiveAndEnabled() && !c->destroyed(); }

}  // namespace

Camera::Camera() { R().created.push_back(this); }
Camera::~Camera() { std::erase(R().created, this); }

float Camera::aspect() const {
  // 0 means that the screen's aspect is followed; set_aspect ignores anything not positive and
  // finite, so only ResetAspect brings it back.
  if (aspect_ > 0) return aspect_;
  return Screen::height() > 0 ? float(Screen::width()) / float(Screen::height()) : 1.f;
}
void Camera::set_aspect(float aspect) {
  if (aspect > 0 && std::isfinite(aspect)) aspect_ = aspect;
}
void Camera::ResetAspect() { aspect_ = 0; }
int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  Vec3 p = transform().position();
  float half_h = orthographicSize, half_w = orthographicSize * aspect();
  // orthographicSize is half the view's height: with size 5, aspect 2 and the camera at the
  // origin, viewport (1, 0.5) is world (10, 0).
  return {p.x + (v.x * 2.f - 1.f) * half_w, p.y + (v.y * 2.f - 1.f) * half_h, p.z + v.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  Vec3 p = transform().position();
  float half_h = orthographicSize, half_w = orthographicSize * aspect();
  // A view without area would divide by zero, so every point counts as its centre.
  if (half_h == 0 || half_w == 0) return {0.5f, 0.5f, w.z - p.z};
  return {(w.x - p.x) / (2.f * half_w) + 0.5f, (w.y - p.y) / (2.f * half_h) + 0.5f, w.z - p.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  float w = float(pixelWidth()), h = float(pixelHeight());
  return ViewportToWorldPoint({w > 0 ? s.x / w : 0.f, h > 0 ? s.y / h : 0.f, s.z});
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Transform::Matrix Camera::ViewMatrix(float width, float height) const {
  Vec3 p = transform().position();
  float half_h = orthographicSize, half_w = orthographicSize * aspect();
  if (half_h == 0 || half_w == 0) return {0, 0, 0, 0, 0, 0, 0};
  float kx = width / (2.f * half_w), ky = height / (2.f * half_h);
  // World y points up and drawing y down, hence -ky. With size 5, aspect 2, the camera at the
  // origin and an 800x400 area, both scales are 40 and world (10, 5) lands at (800, 0).
  return {kx, 0, 0, -ky, (half_w - p.x) * kx, (half_h + p.y) * ky, 0};
}

Camera* Camera::main() {
  for (Camera* c : R().created)
    if (Usable(c) && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

// The returned vector is shared and refilled by each call, allCamerasCount included; copy it to
// keep an answer.
const std::vector<Camera*>& Camera::allCameras() {
  Registry& r = R();
  r.enabled.clear();
  for (Camera* c : r.created)
    if (Usable(c)) r.enabled.push_back(c);
  return r.enabled;
}

int Camera::allCamerasCount() { return int(allCameras().size()); }

}  // namespace eng
