/*
 * Fits a RectTransform to the device's safe area by setting its anchors to fractions of the
 * screen. Awake finds the rectangle, and Update then compares the area with the last one applied,
 * so that the anchors are written again only after a change. The static Refresh overloads do the
 * same for a rectangle of the caller's, without that memory. The remaining getters give the area's
 * corners, centre and sides in world units, read anew at each call.
 */
#include "framework/ui/safe_area_container.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/get_screen.h"
#include "framework/core/next_frame_call.h"

namespace Tesk {
namespace {

bool Same(const eng::ScreenRect& a, const eng::ScreenRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

eng::ScreenRect SafeAreaContainer::SafeArea() { return eng::Screen::safeArea(); }

eng::Vec3 SafeAreaContainer::MinSafeAreaWorld() {
  eng::ScreenRect r = SafeArea();
  return GetScreen::ScreenToWorldPoint({r.x, r.y, 0});
}

eng::Vec3 SafeAreaContainer::MaxSafeAreaWorld() {
  eng::ScreenRect r = SafeArea();
  return GetScreen::ScreenToWorldPoint({r.x + r.width, r.y + r.height, 0});
}

eng::Vec3 SafeAreaContainer::CenterSafeAreaWorld() {
  eng::ScreenRect r = SafeArea();
  return GetScreen::ScreenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
}

float SafeAreaContainer::left() { return MinSafeAreaWorld().x; }
float SafeAreaContainer::right() { return MaxSafeAreaWorld().x; }
float SafeAreaContainer::bottom() { return MinSafeAreaWorld().y; }
float SafeAreaContainer::top() { return MaxSafeAreaWorld().y; }

void SafeAreaContainer::Awake() {
  container = GetComponent<eng::RectTransform>();
  if (!container) {
    eng::log::Error("Cannot apply safe area - no RectTransform found on " + gameObject()->name());
    return;
  }
  Refresh();
}

void SafeAreaContainer::Update() { Refresh(); }

void SafeAreaContainer::Refresh() {
  eng::RectTransform* rect = container.get();
  if (!rect) return;
  eng::ScreenRect area = SafeArea();
  // Any change in position or size counts, such as a turned device that moves the cut-out to
  // another side.
  if (Same(area, lastSafeArea)) return;
  lastSafeArea = area;
  Refresh(area, *rect, ignoreX, ignoreY);
}

void SafeAreaContainer::Refresh(eng::RectTransform& rect, bool IgnoreX, bool IgnoreY) {
  Refresh(SafeArea(), rect, IgnoreX, IgnoreY);
}

void SafeAreaContainer::Refresh(eng::ScreenRect safeArea, eng::RectTransform& rect, bool IgnoreX,
                                bool IgnoreY) {
  float w = float(eng::Screen::width()), h = float(eng::Screen::height());
  // Without a screen size the fractions can't be worked out, so the call is put off by a frame and
  // then reads the safe area anew. The handle covers a rectangle destroyed in the meantime.
  if (w <= 0 || h <= 0) {
    eng::Handle<eng::RectTransform> target = &rect;
    NextFrameCall::Add([target, IgnoreX, IgnoreY] {
      if (eng::RectTransform* r = target.get()) Refresh(*r, IgnoreX, IgnoreY);
    });
    return;
  }
  // An ignored axis spans the whole screen, which gives anchors 0 and 1.
  if (IgnoreX) {
    safeArea.x = 0;
    safeArea.width = w;
  }
  if (IgnoreY) {
    safeArea.y = 0;
    safeArea.height = h;
  }
  // On a screen 2400 high, an area with y = 60 and height = 2220 gives anchors 0.025 and 0.95.
  rect.set_anchorMin({safeArea.x / w, safeArea.y / h});
  rect.set_anchorMax({(safeArea.x + safeArea.width) / w, (safeArea.y + safeArea.height) / h});
}

}  // namespace Tesk
