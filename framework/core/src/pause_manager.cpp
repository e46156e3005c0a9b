/*
 * Holds one pause flag for the process and turns it into a stopped time scale, a paused audio
 * listener and a call to the subscribers. Application pause events arrive through
 * OnApplicationPause and direct requests through SetPause; both end in Apply, which drops a
 * request that changes nothing. SetPause(true) also locks out application events until
 * SetPause(false) is called.
 */
#include "framework/core/pause_manager.h"

#include <memory>

#include "engine/audio/audio_listener.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "framework/core/application_event_agent.h"
#include "framework/core/awake_static.h"
#include "framework/core/routine_runner.h"
#include "framework/core/tesk_debug.h"

namespace Tesk {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

namespace {

struct State {
  SafeEvent<void(bool)> pause_event;
  bool pause_state = false;
  bool allow_app_pause = true;
  PauseManager::FullscreenAdQuery fullscreen_ad = nullptr;
  eng::RoutineHandle keeper;
};

State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

void PauseManager::AddOnPause(PauseHandler handler) { S().pause_event += std::move(handler); }
void PauseManager::RemoveOnPause(const PauseHandler& handler) { S().pause_event -= handler; }
bool PauseManager::IsPaused() { return S().pause_state; }
bool PauseManager::allowAppPause() { return S().allow_app_pause; }
void PauseManager::SetFullscreenAdQuery(FullscreenAdQuery query) { S().fullscreen_ad = query; }

void PauseManager::StaticAwake() {
  AwakeStatic::Done("PauseManager");
  ApplicationEventAgent::AddOnPause(PauseHandler(&OnApplicationPause));
}

void PauseManager::OnApplicationPause(bool appPause) {
  const State& s = S();
  // A resume event is dropped here as well as a pause event, so a pause made by SetPause survives
  // the application coming back.
  if (!s.allow_app_pause || (s.fullscreen_ad && s.fullscreen_ad())) return;
  TeskDebugExtensions::Log(TeskDebug::SceneLoader,
                           std::string("Application pause ") + (appPause ? "on" : "off"));
  Apply(appPause);
}

void PauseManager::SetPause(bool pause) {
  State& s = S();
  // The lock does not count calls: after one SetPause(true) the flag is false, a second finds
  // false != true and leaves it, and a single SetPause(false) unlocks.
  if (s.allow_app_pause == pause) {
    s.allow_app_pause = !pause;
    TeskDebugExtensions::Log(TeskDebug::SceneLoader,
                             std::string("App pause ") + (pause ? "locked" : "unlocked"));
  }
  Apply(pause);
}

void PauseManager::Apply(bool newState) {
  State& s = S();
  if (newState == s.pause_state) return;
  // Stored before the effects, so a handler that asks IsPaused gets the new state.
  s.pause_state = newState;
  eng::Time::SetTimeScale(newState ? 0.f : 1.f);
  eng::AudioListener::set_pause(newState);
  if (newState && !s.keeper) s.keeper = RoutineRunner::Start(std::make_shared<UpdateTimeScale>());
  s.pause_event.Invoke(newState);
}

// Writes zero again on each step, in case other code changed the scale during the pause, and ends
// without touching the value Apply restored.
bool PauseManager::UpdateTimeScale::MoveNext() {
  if (!S().pause_state) return false;
  eng::Time::SetTimeScale(0);
  return true;
}

}  // namespace Tesk
