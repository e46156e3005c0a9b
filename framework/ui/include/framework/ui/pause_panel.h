// The dialogue panel of the framework pause: shown while the game is paused and hidden when it
// runs, Escape toggling the pause and a blocker click resuming. While shown it keeps the screen
// from sleeping. Disabling it resumes the game.
#pragma once

#include <cstdint>

#include "engine/core/input.h"
#include "framework/ui/dialogue_panel.h"

namespace Tesk {

class PausePanel : public DialoguePanel {
 public:
  bool show_on_esc = true;  // read when the panel is enabled
  // Off: the application going to the background pauses the game.
  bool ignore_application_pause = true;

  void IgnoreApplicationPause(bool ignore) { ignore_application_pause = ignore; }
  void ShowPanel(bool show, bool use_tween = true) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnBlockerClick() override;
  void OnApplicationPause(bool paused) override;

 private:
  void OnPause(bool paused);
  void OnKey(eng::KeyCode key);
  void KeepScreenAwake(bool awake);

  // The screen-sleep timeout found before the panel first showed; -10 until then.
  int32_t default_sleep_timeout_ = -10;
  bool keeps_screen_awake_ = false;
  bool listens_to_escape_ = false;
};

}  // namespace Tesk
