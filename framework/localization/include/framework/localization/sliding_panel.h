// The sliding language list: a button slides the panel in or out along a direction, turns
// its arrow, and scrolls the list to the current language's toggle.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace eng

namespace Tesk::Localization {

class LangToggle;

class SlidingPanel final : public eng::Component {
 public:
  bool default_hidden = true;
  bool sliderShown = false;
  bool isMoving = false;
  eng::RectTransform* Slider = nullptr;
  eng::Transform* Rotator = nullptr;  // optional arrow
  eng::Handle<eng::ScrollRect> scroller;
  eng::Vec2 slide_direction;     // shown position, in panel sizes
  float sliderDeuration = 0.5f;  // seconds
  std::vector<LangToggle*> children;

  // Opens or closes the panel (the panel's button).
  void ShowMenu();
  // The hidden or shown anchored position, in canvas units.
  eng::Vec2 PanelPosition(bool shown) const;
  // The normalized scroll position that brings toggle `index` of `count` into view.
  static float ScrollPosition(int index, int count, bool vertical);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void StopMoving();

  eng::RoutineHandle move_, turn_;
};

}  // namespace Tesk::Localization
