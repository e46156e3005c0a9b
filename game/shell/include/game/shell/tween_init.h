// The tweening set-up at framework start-up: the pools, safe mode, and tweens that stop and
// go on with the framework's pause.
#pragma once

#include "engine/tween/tweens.h"

class TweenInit {
 public:
  // The start-up hook; runs once. Gated: with static start-up switched off it throws
  // AwakeStatic::SkipAwakeStatic first.
  static void Init();
  // The game's pools: 200 tweens, 10 sequences, safe mode, verbose. The game manager sets
  // them up again when its scene starts.
  static eng::TweenSettings GameSettings();

 private:
  static void OnPause(bool paused);
};
