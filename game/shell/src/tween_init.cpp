#include "game/shell/tween_init.h"

#include "engine/tween/tweens.h"
#include "framework/core/pause_manager.h"

eng::TweenSettings TweenInit::GameSettings() {
  eng::TweenSettings settings;
  settings.tween_capacity = 200;
  settings.sequence_capacity = 10;
  settings.safe_mode = true;
  settings.verbose = true;
  return settings;
}

void TweenInit::Init() {
  if (done_) return;
  done_ = true;
  eng::Tweens::Setup(GameSettings());
  Tesk::PauseManager::AddOnPause(&TweenInit::OnPause);
}

void TweenInit::OnPause(bool paused) {
  if (paused) {
    paused_tweens_.clear();
    eng::Tweens::PauseAll(&paused_tweens_);
    has_paused_list_ = true;
    return;
  }
  if (!has_paused_list_) return;
  for (eng::Tween& tween : paused_tweens_) tween.Play();
  paused_tweens_.clear();
  has_paused_list_ = false;
}
