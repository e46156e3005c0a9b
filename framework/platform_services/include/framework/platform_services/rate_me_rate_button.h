// The rate-me panel's rate button: unusable until a star is chosen (unless it ignores the
// stars), then its click raises the class-wide OnRateClicked.
#pragma once

#include "engine/core/component.h"
#include "framework/core/safe_event.h"

namespace eng {
class Animator;
class Button;
}  // namespace eng

namespace Tesk::RateMePlugin {

class RateButtonScript : public eng::Component {
 public:
  static SafeEvent<void()>& OnRateClicked();

  bool ignoreStars = false;             // usable at once; a click counts as a positive answer
  eng::Handle<eng::Animator> animator;  // optional: draws the eye to the button while usable
  eng::Handle<eng::Button> btn;         // the button on the same object when not set

  bool usable() const { return usable_; }
  void Click();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetUsable(bool usable);
  void StarClicked(bool positive, float x);
  eng::Button* button();

  bool usable_ = false;
  int click_id_ = 0;
};

}  // namespace Tesk::RateMePlugin
