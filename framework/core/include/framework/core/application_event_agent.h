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

  static const SafeEventRef<void(bool)>& applicationPause();
  static const SafeEventRef<void(bool)>& applicationFocus();
  static const SafeEventRef<void()>& applicationQuit();

 protected:
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
};

}  // namespace Tesk
