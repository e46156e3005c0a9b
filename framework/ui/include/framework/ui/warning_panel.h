// The modal warning panel on the service canvas: a message with title, image, toggle,
// progress indicator, accept and cancel buttons, in ready-made forms such as no connection.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/game_object.h"

namespace eng {
class Sprite;
}

namespace Tesk {

class WarningPanel : public eng::Component {
 public:
  static constexpr std::string_view template_path = "WarningPanel";

  static bool IsShown();
  // A new panel, the current one from now on; `layer_above_fade` puts it above the curtain.
  static WarningPanel* Show(bool layer_above_fade, bool isOrderedView = true);
  static WarningPanel* Show(std::string_view message, bool layer_above_fade,
                            bool isOrderedView = true);
  // The panel with the blinking no-internet picture.
  static WarningPanel* ShowNoConnection(bool layer_above_fade = true, bool isOrderedView = true);
  static void Hide();  // hides the current panel

  WarningPanel* SetTitle(std::string_view message);
  WarningPanel* SetMessage(std::string_view message);
  WarningPanel* SetImage(const eng::Sprite* sprite, bool isBlinking = false);
  WarningPanel* OnAccept(std::function<void()> on_accept, bool close_on_accept = true);
  WarningPanel* OnCancel(std::function<void()> on_cancel, bool cloase_on_cancel = true);
  WarningPanel* OnFadeClick(std::function<void()> on_fade_click, bool close_on_click);
  void HideMessage();
  void HideMessage(float delay);
};

}  // namespace Tesk
