/*
 * Starts and stops routines on one of two hosts: the lasting runner instance, or a per-scene
 * object made on demand that ends with its scene. The Start overloads narrow down to the one that
 * takes a RoutinePtr, which picks the host. Delays and callbacks are wrapped in Wait, a small
 * enumerator that runs its callback on the step after the wait.
 */
#include "framework/core/routine_runner.h"

#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "framework/core/catched_exception.h"

namespace Tesk {
namespace {
struct State {
  eng::Handle<RoutineRunner::ForThisScene> scene_runner;
};
eng::Handle<RoutineRunner::ForThisScene>& SceneRunner() {
  return eng::ProcessState::Get<State>().scene_runner;
}

// CheckAgent has to come before Instance, because Start uses the returned pointer without a null
// test.
eng::Component* Host(bool bind_on_scene) {
  if (bind_on_scene) return RoutineRunner::sceneRunner();
  RoutineRunner::CheckAgent();
  return RoutineRunner::Instance();
}

// An empty id is refused first, so a handle without a host can't match a runner.
bool OnRunner(eng::ObjectId host) {
  if (host == eng::ObjectId{}) return false;
  return (RoutineRunner::Instance() && RoutineRunner::Instance()->id() == host) ||
         (SceneRunner() && SceneRunner()->id() == host);
}
}  // namespace

// Clears the handle only if it still points at this object, so a runner destroyed late doesn't
// drop its successor.
void RoutineRunner::ForThisScene::OnDestroy() {
  if (SceneRunner().get() == this) SceneRunner().reset();
}

RoutineRunner::ForThisScene* RoutineRunner::sceneRunner() {
  auto& runner = SceneRunner();
  if (!runner) {
    // A plain object of the active scene, so it ends with that scene.
    auto* go = eng::GameObject::Create("RoutineRunner.ForThisScene");
    runner = go->AddComponent<ForThisScene>();
  }
  return runner.get();
}

RoutineRunner::Wait::Wait(eng::Yield instruction_, Action callback_, bool repeating_)
    : instruction(std::move(instruction_)), callback(std::move(callback_)), repeating(repeating_) {}

// A realtime delay is a nested routine on unscaled time, so a time scale of zero doesn't hold it
// up.
RoutineRunner::Wait::Wait(float delay, Action callback_, bool repeating_, bool realtime)
    : instruction(realtime ? eng::Yield::Nested(std::make_shared<WaitRealtime>(delay))
                           : eng::Yield::Seconds(delay)),
      callback(std::move(callback_)),
      repeating(repeating_) {}

// The first step only sets callAction and hands control back; the callback runs on the second. A
// repeating wait leaves callAction true, so each further step calls again.
bool RoutineRunner::Wait::MoveNext() {
  if (!callAction) {
    callAction = true;
    return true;
  }
  if (callback) {
    // A throwing callback is logged and counts as done, so a repeating wait carries on after it.
    try {
      callback();
    } catch (...) {
      CatchedException::Log("RoutineRunner");
    }
  }
  if (!repeating) return false;
  // A nested routine has run to its end by now and must be rewound, or the next round would not
  // wait.
  if (instruction.routine) {
    try {
      instruction.routine->Reset();
    } catch (...) {
      // a failing reset must not end a repeating wait
    }
  }
  return true;
}

void RoutineRunner::Wait::Reset() {
  if (instruction.routine) instruction.routine->Reset();
  callAction = false;
}

// The deadline is fixed at construction, not at the first step: built at 10 s with a delay of 5,
// it ends at 15 s even if first stepped at 12.
RoutineRunner::WaitRealtime::WaitRealtime(float delay_)
    : waitTime(eng::Time::unscaledTime() + delay_), delay(delay_) {}

bool RoutineRunner::WaitRealtime::MoveNext() { return eng::Time::unscaledTime() < waitTime; }

void RoutineRunner::WaitRealtime::Reset() { waitTime = eng::Time::unscaledTime() + delay; }

eng::RoutineHandle RoutineRunner::Start(RoutinePtr routine, bool bindOnScene) {
  if (!routine) return {};
  return Host(bindOnScene)->StartRoutine(std::move(routine));
}

eng::RoutineHandle RoutineRunner::Start(eng::Routine routine, bool bindOnScene) {
  return Start(std::move(routine).ToEnumerator(), bindOnScene);
}

eng::RoutineHandle RoutineRunner::Start(eng::Yield instruction, Action callback, bool bindOnScene,
                                        bool repeating) {
  return Start(std::make_shared<Wait>(std::move(instruction), std::move(callback), repeating),
               bindOnScene);
}

// A handle whose routine runs on some other component is left alone.
void RoutineRunner::Stop(eng::RoutineHandle handle) {
  if (OnRunner(eng::Routines::HostOf(handle))) eng::Routines::Stop(handle);
}

void RoutineRunner::Stop(const eng::IEnumerator* routine) {
  if (!routine) return;
  if (Instance()) eng::Routines::Stop(routine, Instance());
  if (auto& runner = SceneRunner()) eng::Routines::Stop(routine, runner.get());
}

// Routines on the lasting runner keep going.
void RoutineRunner::StopAllOnScene() {
  if (auto& runner = SceneRunner()) runner->StopAllRoutines();
}

RoutinePtr RoutineRunner::InstructionCallback(eng::Yield instruction, Action callback,
                                              bool repeating) {
  return std::make_shared<Wait>(std::move(instruction), std::move(callback), repeating);
}

namespace RoutineExtensions {
void Kill(eng::RoutineHandle handle) { RoutineRunner::Stop(handle); }

// The handle returned belongs to the waiting routine, so killing it cancels the callback and
// leaves the target running.
eng::RoutineHandle OnComplete(eng::RoutineHandle target, Action complete, bool bindOnScene) {
  return RoutineRunner::Start(eng::Yield::Until(target), std::move(complete), bindOnScene);
}
}  // namespace RoutineExtensions

}  // namespace Tesk
