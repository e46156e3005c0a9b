/*
 * Turns callbacks with a delay into RoutineRunner::Wait routines and hands back the handle that
 * StopDelayedCall needs to end them early. StartWait builds the routine for the public calls,
 * which differ in time base and repetition. Invoke alone may bypass the runner and use
 * NextFrameCall.
 */
#include "framework/core/delayed_call_handler.h"

#include <memory>
#include <stdexcept>

#include "engine/core/time.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/routine_runner.h"

namespace Tesk::DelayedCallHandler {
namespace {
eng::RoutineHandle StartWait(Action callback, float t, bool repeating, bool realtime,
                             bool undestroyable) {
  auto wait = std::make_shared<RoutineRunner::Wait>(t, std::move(callback), repeating, realtime);
  // Start takes the opposite sense of undestroyable, hence the negation.
  return RoutineRunner::Start(std::move(wait), !undestroyable);
}
}  // namespace

eng::RoutineHandle DelayedCall(Action callback, float t, bool undestroyable) {
  return StartWait(std::move(callback), t, false, true, undestroyable);
}

eng::RoutineHandle DelayedCallScaled(Action callback, float t, bool undestroyable) {
  return StartWait(std::move(callback), t, false, false, undestroyable);
}

void StopDelayedCall(eng::RoutineHandle call) { RoutineRunner::Stop(call); }

eng::RoutineHandle Invoke(Action callback, float time, bool realtime, bool undestroyable) {
  if (!callback) throw std::invalid_argument("callback");
  // With a frame of 0.016 s, a time of 0.01 goes to the next-frame queue and 0.5 becomes a wait.
  // The queued case has no routine, so its empty handle cannot cancel the call.
  if (time < eng::Time::deltaTime()) {
    NextFrameCall::Add(std::move(callback));
    return {};
  }
  return StartWait(std::move(callback), time, false, realtime, undestroyable);
}

eng::RoutineHandle InvokeRepeating(Action callback, float repeat_rate, bool realtime,
                                   bool undestroyable) {
  if (!callback) throw std::invalid_argument("callback");
  if (repeat_rate <= 0) throw std::invalid_argument("repeat_rate: cannot be zero");
  return StartWait(std::move(callback), repeat_rate, true, realtime, undestroyable);
}

}  // namespace Tesk::DelayedCallHandler
