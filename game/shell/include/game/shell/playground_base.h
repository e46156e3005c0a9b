// The playground layout as the shell sees it: its pause panel and the player's numbers that the
// menu loads into it. The playground controller derives from it.
#pragma once

#include <string>

#include "game/shell/base_controller.h"
#include "game/shell/live_instance.h"

class PlaygroundBase : public BaseController {
 public:
  // The playground of the loaded scene; null when there is none.
  static PlaygroundBase* Current() { return LiveInstance<PlaygroundBase>::Get(); }

  int BestScoreInt = 0;
  std::string PlayerName = "Player";
  // The pause panel is open or opening.
  bool PausePressed = false;

  void TogglePause() { ShowPause(!PausePressed); }
  virtual void ShowPause(bool show) { (void)show; }

 protected:
  PlaygroundBase() = default;

 private:
  LiveInstance<PlaygroundBase> current_{this};
};
