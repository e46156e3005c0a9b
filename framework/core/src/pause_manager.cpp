#include "framework/core/pause_manager.h"

#include <memory>

#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "framework/core/application_event_agent.h"
#include "framework/core/awake_static.h"
#include "framework/core/routine_runner.h"
#include "framework/core/tesk_debug.h"

namespace Tesk {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

void PauseManager::StaticAwake() {
  AwakeStatic::Done("PauseManager");
  ApplicationEventAgent::AddOnPause(PauseHandler(&OnApplicationPause));
}

void PauseManager::OnApplicationPause(bool appPause) {
  if (!allow_app_pause_ || (fullscreen_ad_ && fullscreen_ad_())) return;
  TeskDebugExtensions::Log(TeskDebug::SceneLoader,
                           std::string("Application pause ") + (appPause ? "on" : "off"));
  Apply(appPause);
}

void PauseManager::SetPause(bool pause) {
  if (allow_app_pause_ == pause) {
    allow_app_pause_ = !pause;
    TeskDebugExtensions::Log(TeskDebug::SceneLoader,
                             std::string("App pause ") + (pause ? "locked" : "unlocked"));
  }
  Apply(pause);
}

void PauseManager::Apply(bool newState) {
  if (newState == pause_state_) return;
  pause_state_ = newState;
  eng::Time::SetTimeScale(newState ? 0.f : 1.f);
  eng::AudioListener::set_pause(newState);
  if (newState && !keeper_) keeper_ = RoutineRunner::Start(std::make_shared<UpdateTimeScale>());
  pause_event_.Invoke(newState);
}

bool PauseManager::UpdateTimeScale::MoveNext() {
  if (!pause_state_) return false;
  eng::Time::SetTimeScale(0);
  return true;
}

}  // namespace Tesk
