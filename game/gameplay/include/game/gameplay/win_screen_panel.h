// The win screen's own controls: hide it, and show it again after it was hidden.
#pragma once

#include "engine/core/component.h"

class WinScreenPanel final : public eng::Component {
 public:
  static inline WinScreenPanel* Instance = nullptr;
  bool isVisible = true;

  WinScreenPanel();
  ~WinScreenPanel() override;

  void Show();
  void Hide();
};
