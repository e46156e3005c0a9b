// Runs routines for code that has no component of its own: on the persistent service
// host, or on a runner that ends with the current scene. Also the waiting wrappers.
#pragma once

#include <memory>

#include "engine/core/routine.h"
#include "framework/core/agent_object.h"
#include "framework/core/delegate.h"

namespace Tesk {

using RoutinePtr = std::shared_ptr<eng::IEnumerator>;

class RoutineRunner final : public AgentObject<RoutineRunner> {
 public:
  // Routines bound to the scene that was active when this runner was made.
  class ForThisScene final : public eng::Component {
   protected:
    void OnDestroy() override;
  };

  // A wait for `instruction` followed by `callback`, once or again and again.
  class Wait final : public eng::IEnumerator {
   public:
    Wait(eng::Yield instruction, Action callback, bool repeating = false);
    // Its own wait of `delay` seconds, unscaled when `realtime`.
    Wait(float delay, Action callback, bool repeating, bool realtime);
    bool MoveNext() override;
    eng::Yield Current() const override { return instruction; }
    void Reset() override;

    eng::Yield instruction;
    Action callback;
    bool repeating = false;
    bool callAction = false;
  };

  // Waits `delay` seconds of unscaled time, counted from its making (or its reset).
  class WaitRealtime final : public eng::IEnumerator {
   public:
    explicit WaitRealtime(float delay);
    bool MoveNext() override;
    void Reset() override;
    float waitTime = 0;
    float delay = 0;
  };

  static eng::RoutineHandle Start(RoutinePtr routine, bool bindOnScene = false);
  static eng::RoutineHandle Start(eng::Routine routine, bool bindOnScene = false);
  static eng::RoutineHandle Start(eng::Yield instruction, Action callback, bool bindOnScene = true,
                                  bool repeating = false);
  static eng::RoutineHandle StartOnScene(RoutinePtr routine) { return Start(std::move(routine), true); }
  static void Stop(eng::RoutineHandle handle);
  static void Stop(const eng::IEnumerator* routine);
  static void StopAllOnScene();
  // Deprecated: a new, unstarted Wait.
  static RoutinePtr InstructionCallback(eng::Yield instruction, Action callback, bool repeating);

  static ForThisScene* sceneRunner();
};

namespace RoutineExtensions {
void Kill(eng::RoutineHandle handle);
// Runs `complete` when the routine behind `target` has ended.
eng::RoutineHandle OnComplete(eng::RoutineHandle target, Action complete, bool bindOnScene = true);
}  // namespace RoutineExtensions

}  // namespace Tesk
