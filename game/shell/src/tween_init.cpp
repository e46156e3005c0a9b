/*
 * Configures the tween library once and ties running tweens to the framework's pause, keeping the
 * stopped ones in per-process state until play resumes.
 */
#include "game/shell/tween_init.h"

#include <vector>

#include "engine/core/process_state.h"
#include "engine/tween/tweens.h"
#include "framework/core/awake_static.h"
#include "framework/core/pause_manager.h"

namespace {

struct State {
  bool done = false;
  std::vector<eng::Tween> paused_tweens;  // the tweens the framework's pause stopped
};
State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

eng::TweenSettings TweenInit::GameSettings() {
  eng::TweenSettings settings;
  settings.tween_capacity = 200;
  settings.sequence_capacity = 10;
  settings.safe_mode = true;
  settings.verbose = true;
  return settings;
}

void TweenInit::Init() {
  Tesk::AwakeStatic::Done("TweenInit");
  // A repeated Init still reports itself done above, but must not register OnPause a second time.
  if (S().done) return;
  S().done = true;
  eng::Tweens::Setup(GameSettings());
  Tesk::PauseManager::AddOnPause(&TweenInit::OnPause);
}

void TweenInit::OnPause(bool paused) {
  State& s = S();
  if (paused) {
    s.paused_tweens.clear();
    eng::Tweens::PauseAll(&s.paused_tweens);
    return;
  }
  // Resumes just the recorded tweens, then empties the list.
  for (eng::Tween& tween : s.paused_tweens) tween.Play();
  s.paused_tweens.clear();
}
