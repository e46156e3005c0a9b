/*
 * Passes the application's pause, focus and quit callbacks on to subscribers. The handler lists
 * sit in one State taken from ProcessState, not in the agent, so adding, removing and invoking
 * reach the same lists. Each Add method calls CheckAgent before it stores the handler; the Remove
 * methods only touch the list.
 */
#include "framework/core/application_event_agent.h"

#include "engine/core/prefs.h"
#include "engine/core/process_state.h"

namespace Tesk {
namespace {

struct State {
  SafeEventRef<void(bool)> pause;
  SafeEventRef<void(bool)> focus;
  SafeEventRef<void()> quit;
};

State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

void ApplicationEventAgent::AddOnPause(PauseHandler handler) {
  CheckAgent();
  S().pause += std::move(handler);
}
void ApplicationEventAgent::RemoveOnPause(const PauseHandler& handler) { S().pause -= handler; }

void ApplicationEventAgent::AddOnFocus(FocusHandler handler) {
  CheckAgent();
  S().focus += std::move(handler);
}
void ApplicationEventAgent::RemoveOnFocus(const FocusHandler& handler) { S().focus -= handler; }

void ApplicationEventAgent::AddOnQuit(QuitHandler handler) {
  CheckAgent();
  S().quit += std::move(handler);
}
void ApplicationEventAgent::RemoveOnQuit(const QuitHandler& handler) { S().quit -= handler; }

const SafeEventRef<void(bool)>& ApplicationEventAgent::applicationPause() { return S().pause; }
const SafeEventRef<void(bool)>& ApplicationEventAgent::applicationFocus() { return S().focus; }
const SafeEventRef<void()>& ApplicationEventAgent::applicationQuit() { return S().quit; }

void ApplicationEventAgent::OnApplicationPause(bool paused) { S().pause.Invoke(paused); }
void ApplicationEventAgent::OnApplicationFocus(bool focused) { S().focus.Invoke(focused); }

void ApplicationEventAgent::OnApplicationQuit() {
  // Handlers run before the save, so a preference that one of them sets while quitting is still
  // part of what Save handles.
  S().quit.Invoke();
  eng::Prefs::Save();
}

}  // namespace Tesk
