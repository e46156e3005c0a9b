// A button that pauses the game when it runs and resumes it when it is paused.
#pragma once

#include "framework/ui/button_click_handler.h"

namespace Tesk {

class PauseToggleButton : public ButtonClickHandler {
 protected:
  void OnButtonClick() override;
};

}  // namespace Tesk
