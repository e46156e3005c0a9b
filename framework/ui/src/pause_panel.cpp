#include "framework/ui/pause_panel.h"

#include "engine/core/application.h"
#include "framework/core/key_listener.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/pause_manager.h"
#include "framework/services/ads_interop.h"

namespace Tesk {
namespace {

constexpr int kNeverSleep = -1;  // eng::Application's screen-sleep value for "never"

}  // namespace

void PausePanel::OnEnable() {
  DialoguePanel::OnEnable();
  ShowPanel(PauseManager::IsPaused(), false);
  PauseManager::AddOnPause(PauseManager::PauseHandler::Bind(this, &PausePanel::OnPause));
  listens_to_escape_ = show_on_esc;
  if (listens_to_escape_)
    KeyListener::AddKey(eng::Input::Escape(),
                        KeyListener::KeyHandler::Bind(this, &PausePanel::OnKey));
}

void PausePanel::OnDisable() {
  DialoguePanel::OnDisable();
  // Resumed while still subscribed, so that the panel hides with the pause.
  if (PauseManager::IsPaused()) PauseManager::SetPause(false);
  PauseManager::RemoveOnPause(PauseManager::PauseHandler::Bind(this, &PausePanel::OnPause));
  if (listens_to_escape_)
    KeyListener::RemoveOnKeyPressed(KeyListener::KeyHandler::Bind(this, &PausePanel::OnKey));
  listens_to_escape_ = false;
  KeepScreenAwake(false);
}

void PausePanel::OnPause(bool paused) {
  // A full-screen ad pauses the game under it; the panel would only show behind the ad.
  if (ADS::Core::AdsInterop::isFullscreenAdVisible()) return;
  ShowPanel(paused);
  // A pause handler after this one may stop every tween (the game's tween set-up does): the
  // animation goes on from the next frame.
  eng::Handle<PausePanel> self = this;
  NextFrameCall::Add([self] {
    if (PausePanel* panel = self.get()) panel->PlayAnimation();
  });
}

void PausePanel::OnKey(eng::KeyCode key) {
  if (key == eng::Input::Escape()) PauseManager::TogglePause();
}

void PausePanel::OnBlockerClick() { PauseManager::SetPause(false); }

void PausePanel::OnApplicationPause(bool paused) {
  if (paused && !ignore_application_pause) PauseManager::SetPause(true);
}

void PausePanel::ShowPanel(bool show, bool use_tween) {
  DialoguePanel::ShowPanel(show, use_tween);
  KeepScreenAwake(show);
}

void PausePanel::KeepScreenAwake(bool awake) {
  if (default_sleep_timeout_ == -10) default_sleep_timeout_ = eng::Application::sleepTimeout();
  // A device set never to sleep is left alone.
  if (default_sleep_timeout_ == kNeverSleep || awake == keeps_screen_awake_) return;
  keeps_screen_awake_ = awake;
  eng::Application::SetSleepTimeout(awake ? kNeverSleep : default_sleep_timeout_);
}

}  // namespace Tesk
