// Keeps a rect transform inside the screen's safe rectangle (clear of cut-outs) by its
// anchors, following the rectangle as it changes.
#pragma once

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class RectTransform;
}

namespace Tesk {

class SafeAreaContainer : public eng::Component {
 public:
  bool ignoreX = false;  // keep the full width
  bool ignoreY = false;  // keep the full height
  eng::Handle<eng::RectTransform> container;
  eng::ScreenRect lastSafeArea;  // screen pixels; all zero until first applied

  // The screen's safe rectangle in pixels, origin bottom left.
  static eng::ScreenRect SafeArea();
  // Its lower-left, upper-right and centre points in the world of GetScreen::FindCamera().
  static eng::Vec3 MinSafeAreaWorld();
  static eng::Vec3 MaxSafeAreaWorld();
  static eng::Vec3 CenterSafeAreaWorld();
  static float left();
  static float right();
  static float bottom();
  static float top();

  void Refresh();
  static void Refresh(eng::RectTransform& rect, bool IgnoreX = false, bool IgnoreY = false);
  // Sets the anchors to the rectangle's share of the screen; before the screen has a size it
  // tries again next frame with the rectangle of that moment.
  static void Refresh(eng::ScreenRect safeArea, eng::RectTransform& rect, bool IgnoreX,
                      bool IgnoreY);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Tesk
