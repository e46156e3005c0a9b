// The one-line service message on the service canvas (download progress and the like),
// cloned from the "ServiceMessage" template and reused for every message.
#pragma once

#include <string_view>

#include "engine/core/routine.h"
#include "framework/core/agent_object.h"

namespace eng {
class Text;
}

namespace Tesk {

class ServiceMessage final : public AgentObject<ServiceMessage> {
 public:
  static constexpr std::string_view template_path = "ServiceMessage";

  // Shows `message`; a positive `duration` hides it that many seconds of unscaled time later.
  // Without the template the message is a bare component that shows nothing.
  static ServiceMessage* Show(std::string_view message, float duration = 0);
  // Hides the message `delay` seconds of unscaled time later, or now.
  static void Hide(float delay = 0);

  void SetMessage(std::string_view message);
  // Text anchor 0 to 8: upper left, upper centre, upper right, middle left ... lower right.
  void SetPosition(int anchor);
  void SetAlligment(int anchor);  // the text's alignment, same numbering
  void HideMessage();

  eng::Handle<eng::Text> message;  // set by the template
  bool is_empty_template = false;

 protected:
  void AgentDestroy() override;

 private:
  void CancelTimedHide();
  void HideLater(float seconds);

  eng::RoutineHandle timed_hide_;
};

}  // namespace Tesk
