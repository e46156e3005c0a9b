// Moves a float or a 3-vector towards a target at constant speed, one step a frame,
// with loops (restart or yoyo) and a completion callback. Started as a routine.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "framework/core/delegate.h"

namespace Tesk {

class DoSmoothInstruction final : public eng::IEnumerator {
 public:
  // Reaches `target` from `current` in `duration` seconds; 0 or less jumps there at once.
  static std::shared_ptr<DoSmoothInstruction> Create(float current, float target, float duration,
                                                     Delegate<void(float)> observer);
  static std::shared_ptr<DoSmoothInstruction> Create(eng::Vec3 current, eng::Vec3 target,
                                                     float duration,
                                                     Delegate<void(eng::Vec3)> observer);

  DoSmoothInstruction& OnComplete(Action complete);
  DoSmoothInstruction& SetUnscaleTime(bool unscale);
  // 1 and 0 both mean one pass; a negative count runs without end.
  DoSmoothInstruction& SetLoop(int loopCount = -1, bool likeYoyo = false);
  // Runs from the target back to the start value.
  DoSmoothInstruction& From();

  bool MoveNext() override;
  void Reset() override {}

  eng::Vec3 startValue, current, target;
  float multiplier = 0;  // units per second; 0: no movement
  bool likeVector = false;
  bool unscaledTime = false;
  int loopCount = 0;
  bool likeYoyo = false;
  std::vector<Action> complete;
  Delegate<void(float)> changeFloat;
  Delegate<void(eng::Vec3)> changeVector;
};

}  // namespace Tesk
