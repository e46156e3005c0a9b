/*
 * Places an object at an edge or the centre of the screen, or of its safe area, plus an offset in
 * world units. SetAlignment runs once by itself, from Awake or Start as awakeApply chooses, and
 * takes the camera from GetScreen. The two static calculations touch no object: one turns an
 * alignment into a position, the other finds the offset that a given position stands for.
 */
#include "framework/ui/safe_area_alignment.h"

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "framework/core/get_screen.h"

namespace Tesk {

void SafeAreaAlignment::Awake() {
  if (awakeApply) SetAlignment();
}

void SafeAreaAlignment::Start() {
  if (!awakeApply) SetAlignment();
}

void SafeAreaAlignment::SetAlignment() {
  eng::Transform& t = transform();
  t.SetPosition(CalculatePosition(t.position(), GetScreen::FindCamera(), hAlign, vAlign, xOffset,
                                  yOffset, relativeSafeArea));
}

// Each axis is worked out on its own, and None keeps the current coordinate; z is never changed.
// Without a camera the position comes back as it was.
eng::Vec3 SafeAreaAlignment::CalculatePosition(eng::Vec3 current, const eng::Camera* mainCamera,
                                               SafeHorizontalAlignment horizontal,
                                               SafeVerticalAlignment vertical, float xOffset,
                                               float yOffset, bool relativeSafeArea) {
  if (!mainCamera) return current;
  eng::Vec3 low, high, centre;
  if (relativeSafeArea) {
    // The safe area is in pixels, so its corners go through the camera. With y = 60 and height =
    // 1800, Bottom uses the world height of pixel row 60 and Top that of row 1860.
    eng::ScreenRect r = eng::Screen::safeArea();
    low = mainCamera->ScreenToWorldPoint({r.x, r.y, 0});
    high = mainCamera->ScreenToWorldPoint({r.x + r.width, r.y + r.height, 0});
    centre = mainCamera->ScreenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
  } else {
    low = GetScreen::MinWorld(*mainCamera);
    high = GetScreen::MaxWorld(*mainCamera);
    centre = mainCamera->transform().position();
  }
  switch (horizontal) {
    case SafeHorizontalAlignment::Left:
      current.x = low.x + xOffset;
      break;
    case SafeHorizontalAlignment::Center:
      current.x = centre.x + xOffset;
      break;
    case SafeHorizontalAlignment::Right:
      current.x = high.x + xOffset;
      break;
    case SafeHorizontalAlignment::None:
      break;
  }
  switch (vertical) {
    case SafeVerticalAlignment::Top:
      current.y = high.y + yOffset;
      break;
    case SafeVerticalAlignment::Center:
      current.y = centre.y + yOffset;
      break;
    case SafeVerticalAlignment::Bottom:
      current.y = low.y + yOffset;
      break;
    case SafeVerticalAlignment::None:
      break;
  }
  return current;
}

// Undoes CalculatePosition for the case without relativeSafeArea: the edges are those of the whole
// screen. With the right edge at x = 5, a position of x = 4 gives -1, and aligning Right with -1
// leads back to 4. An axis set to None gives 0, as does a missing camera for both.
eng::Vec2 SafeAreaAlignment::CalculateOffsetForPosition(eng::Vec3 position,
                                                        const eng::Camera* mainCamera,
                                                        SafeHorizontalAlignment horizontal,
                                                        SafeVerticalAlignment vertical) {
  if (!mainCamera) return {0, 0};
  eng::Vec3 low = GetScreen::MinWorld(*mainCamera), high = GetScreen::MaxWorld(*mainCamera);
  eng::Vec3 centre = mainCamera->transform().position();
  eng::Vec2 offset{0, 0};
  switch (horizontal) {
    case SafeHorizontalAlignment::Left:
      offset.x = position.x - low.x;
      break;
    case SafeHorizontalAlignment::Center:
      offset.x = position.x - centre.x;
      break;
    case SafeHorizontalAlignment::Right:
      offset.x = position.x - high.x;
      break;
    case SafeHorizontalAlignment::None:
      break;
  }
  switch (vertical) {
    case SafeVerticalAlignment::Top:
      offset.y = position.y - high.y;
      break;
    case SafeVerticalAlignment::Bottom:
      offset.y = position.y - low.y;
      break;
    case SafeVerticalAlignment::Center:
      offset.y = position.y - centre.y;
      break;
    case SafeVerticalAlignment::None:
      break;
  }
  return offset;
}

}  // namespace Tesk
