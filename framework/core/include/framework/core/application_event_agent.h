// The application's pause, focus and quit notifications as framework events. Subscribing
// makes the agent on the service host; on quit the preference store is always flushed.
#pragma once

#include "framework/core/agent_object.h"
#include "framework/core/safe_event.h"

namespace Tesk {

class ApplicationEventAgent final : public AgentObject<ApplicationEventAgent> {
 public:
  using PauseHandler = Delegate<void(bool)>;  // true: the application goes to the background
  using FocusHandler = Delegate<void(bool)>;  // true: focus is gained
  using QuitHandler = Delegate<void()>;

  static void AddOnPause(PauseHandler handler);
  static void RemoveOnPause(const PauseHandler& handler);
  static void AddOnFocus(FocusHandler handler);
  static void RemoveOnFocus(const FocusHandler& handler);
  static void AddOnQuit(QuitHandler handler);
  static void RemoveOnQuit(const QuitHandler& handler);

  static const SafeEventRef<void(bool)>& applicationPause() { return pause_; }
  static const SafeEventRef<void(bool)>& applicationFocus() { return focus_; }
  static const SafeEventRef<void()>& applicationQuit() { return quit_; }

 protected:
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  inline static SafeEventRef<void(bool)> pause_;
  inline static SafeEventRef<void(bool)> focus_;
  inline static SafeEventRef<void()> quit_;
};

}  // namespace Tesk
