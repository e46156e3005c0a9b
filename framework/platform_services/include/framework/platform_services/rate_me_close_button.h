// The rate-me panel's close button: a click raises the class-wide OnClose; with nobody
// listening it goes to the first scene instead.
#pragma once

#include "engine/core/component.h"
#include "framework/core/safe_event.h"

namespace eng {
class Button;
}

namespace Tesk::RateMePlugin {

class CloseButton : public eng::Component {
 public:
  static SafeEvent<void()>& OnClose();

  void Click();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Handle<eng::Button> btn_;
  int click_id_ = 0;
};

}  // namespace Tesk::RateMePlugin
