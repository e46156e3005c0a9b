// The rate-me panel's root: fades its background in, takes its place among the ordered views
// and plays the voice prompt while enabled.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "framework/ui/ordered_views_manager.h"

namespace eng {
class Image;
}

namespace Tesk::RateMePlugin {

class PanelScript : public eng::Component, public IOrderedView {
 public:
  static constexpr float target_alpha = 0.39215687f;  // 100 of 255
  static constexpr float fade_seconds = 1;

  int32_t order = 0;                   // its rank among the ordered views
  eng::Handle<eng::Image> background;  // the image on the same object when not set

  // Hidden by the ordered views: scale 0; shown: 1.
  void OnVisibilityChanged(bool visible) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::RoutineHandle fade_;
};

}  // namespace Tesk::RateMePlugin
