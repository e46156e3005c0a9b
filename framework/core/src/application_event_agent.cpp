#include "framework/core/application_event_agent.h"

#include "engine/core/prefs.h"

namespace Tesk {

void ApplicationEventAgent::AddOnPause(PauseHandler handler) {
  CheckAgent();
  pause_ += std::move(handler);
}
void ApplicationEventAgent::RemoveOnPause(const PauseHandler& handler) { pause_ -= handler; }

void ApplicationEventAgent::AddOnFocus(FocusHandler handler) {
  CheckAgent();
  focus_ += std::move(handler);
}
void ApplicationEventAgent::RemoveOnFocus(const FocusHandler& handler) { focus_ -= handler; }

void ApplicationEventAgent::AddOnQuit(QuitHandler handler) {
  CheckAgent();
  quit_ += std::move(handler);
}
void ApplicationEventAgent::RemoveOnQuit(const QuitHandler& handler) { quit_ -= handler; }

void ApplicationEventAgent::OnApplicationPause(bool paused) { pause_.Invoke(paused); }
void ApplicationEventAgent::OnApplicationFocus(bool focused) { focus_.Invoke(focused); }

void ApplicationEventAgent::OnApplicationQuit() {
  quit_.Invoke();
  eng::Prefs::Save();
}

}  // namespace Tesk
