// The win screen's own controls: hide it, and show it again after it was hidden.
#pragma once

#include "engine/core/component.h"
#include "game/shell/live_instance.h"

class WinScreenPanel final : public eng::Component {
 public:
  static WinScreenPanel* Instance() { return LiveInstance<WinScreenPanel>::Get(); }
  bool isVisible = true;

  void Show();
  void Hide();

 private:
  LiveInstance<WinScreenPanel> live_{this};
};
