// The ball panel's list: lays its items out in a row, scales each by its distance from the
// centre, and, once the fling has slowed, snaps the content to the nearest item.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace eng

class SnapScrolling final : public eng::Component {
 public:
  // Faster than this, in canvas units per second, the fling is left to the scroll view.
  static constexpr float kSnapBelowSpeed = 400;

  int panCount = 0;
  int panOffset = 0;
  float snapSpeed = 0, scaleOffset = 0, scaleSpeed = 0;
  std::string panTemplate;  // the item's template name
  eng::Handle<eng::ScrollRect> scrollRect;
  std::vector<eng::Handle<eng::GameObject>> instPans;
  std::vector<eng::Vec2> pansPos, pansScale;
  eng::Handle<eng::RectTransform> contentRect;
  eng::Vec2 contentVector;
  int selectedPanID = 0;
  bool isScrolling = false;
  bool isStatic = false;

  // The scale an item moves to at `distance` from the centre: 1.3 at the centre (also when
  // both offsets and the distance are 0), down to 0.8 far away.
  static float TargetScale(float distance, float scale_offset, float pan_offset);
  // The item whose snap position is nearest to `content_x`; the first one on a tie.
  static int NearestItem(const std::vector<eng::Vec2>& positions, float content_x);

  // A drag starts (true) or ends (false).
  void Scrolling(bool scroll);
  // One physics step of `seconds`: inertia, the nearest item, the scales and the snap.
  void Step(float seconds);

 protected:
  void Start() override;
  void FixedUpdate() override;
};
