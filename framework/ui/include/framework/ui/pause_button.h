// A button that sets the framework pause to `pause` when clicked.
#pragma once

#include "framework/ui/button_click_handler.h"

namespace Tesk {

class PauseButton : public ButtonClickHandler {
 public:
  bool pause = false;

 protected:
  void OnButtonClick() override;
};

}  // namespace Tesk
