// Calls after a delay of unscaled or scaled time, repeating calls, and the next-frame
// shortcut for delays shorter than a frame.
#pragma once

#include "engine/core/routine.h"
#include "framework/core/delegate.h"

namespace Tesk::DelayedCallHandler {

// One call after `t` unscaled seconds; bound to the scene unless `undestroyable`.
eng::RoutineHandle DelayedCall(Action callback, float t, bool undestroyable = true);
// One call after `t` scaled seconds.
eng::RoutineHandle DelayedCallScaled(Action callback, float t, bool undestroyable = true);
void StopDelayedCall(eng::RoutineHandle call);
// A delay shorter than this frame runs the callback next frame and returns no handle.
// Throws std::invalid_argument naming "callback" when it is absent.
eng::RoutineHandle Invoke(Action callback, float time, bool realtime = false,
                          bool undestroyable = false);
// Throws std::invalid_argument for an absent callback or a rate not above 0.
eng::RoutineHandle InvokeRepeating(Action callback, float repeat_rate, bool realtime = false,
                                   bool undestroyable = false);

}  // namespace Tesk::DelayedCallHandler
