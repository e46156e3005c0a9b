// The one-line service message on the service canvas (download progress and the like),
// cloned from the "ServiceMessage" template and reused for every message.
#pragma once

#include <string_view>

#include "engine/core/game_object.h"

namespace Tesk {

class ServiceMessage : public eng::Component {
 public:
  static constexpr std::string_view template_path = "ServiceMessage";

  // Shows `message`; a positive `duration` hides it that many seconds of scaled time later.
  static ServiceMessage* Show(std::string_view message, float duration = 0);
  // Hides the message `delay` seconds later, or now.
  static void Hide(float delay = 0);

  void SetMessage(std::string_view message);
  // Text anchor 0 to 8: upper left, upper centre, upper right, middle left ... lower right.
  void SetPosition(int anchor);
  void SetAlligment(int anchor);  // the text's alignment, same numbering
  void HideMessage();
};

}  // namespace Tesk
