// A panel that slides in and out of view: shown at its anchored (0, 0), hidden at its own size
// times `slide_direction`. Each frame it closes a share of the remaining distance.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class RectTransform;
}

class SlidePanel final : public eng::Component {
 public:
  bool shown_by_default = true;
  bool transition_to_default = false;  // slide to the default state instead of jumping
  bool pannel_shown = false;
  float min_diff = 1;  // canvas units: closer than this, it jumps to the target
  eng::Handle<eng::RectTransform> pannel;
  eng::Vec2 slide_direction;
  float slide_speed = 1.5f;
  eng::Vec2 target{0, 0};

  // Toggles the panel.
  void ShowPannel();
  // Moves one frame of `seconds` towards the target.
  void Step(float seconds);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ComputeTarget();
};
