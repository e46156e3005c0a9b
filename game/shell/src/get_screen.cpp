/*
 * Converts between screen pixels and world units through one camera, and finds the edges of the
 * visible world by converting screen corners at depth 0. The camera is looked up on every call, so
 * results follow a change of camera.
 */
#include "game/shell/get_screen.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"

eng::Camera* GetScreen::ConversionCamera() {
  eng::Camera* found = nullptr;
  // A camera with the reserved name wins over the main one; of several so named, the last in the
  // list is taken.
  for (eng::Camera* camera : eng::Camera::allCameras())
    if (camera->gameObject()->name() == kCameraName) found = camera;
  return found ? found : eng::Camera::main();
}

// With no camera at all, pixels stand for world units.
eng::Vec3 GetScreen::ScreenToWorldPoint(eng::Vec3 screen) {
  eng::Camera* camera = ConversionCamera();
  return camera ? camera->ScreenToWorldPoint(screen) : screen;
}

eng::Vec2 GetScreen::WorldToScreenPoint(eng::Vec3 world) {
  eng::Camera* camera = ConversionCamera();
  return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

float GetScreen::left() { return ScreenToWorldPoint({0, 0, 0}).x; }
float GetScreen::bottom() { return ScreenToWorldPoint({0, 0, 0}).y; }

float GetScreen::right() {
  return ScreenToWorldPoint({static_cast<float>(eng::Screen::width()), 0, 0}).x;
}

float GetScreen::top() {
  return ScreenToWorldPoint({0, static_cast<float>(eng::Screen::height()), 0}).y;
}
