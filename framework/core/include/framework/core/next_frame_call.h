// The next-frame queue: actions run once at the start of the next frame, on the main
// thread. Adding is the only thread-safe operation of the framework core.
#pragma once

#include <mutex>
#include <vector>

#include "framework/core/agent_object.h"
#include "framework/core/delegate.h"

namespace Tesk {

class NextFrameCall final : public AgentObject<NextFrameCall> {
 public:
  // Queues the action for the next drain; duplicates allowed.
  static void Add(Action action);
  // Queues the action unless an equal one is already queued.
  static void AddOneTimeCall(Action action);
  static bool Contains(const Action& action);
  // One flush of the preference store next frame, however often it is asked for.
  static void SavePrefs();

 protected:
  void Update() override;
  void AgentAwake() override;
  void AgentDestroy() override;

 private:
  static void Queue(Action action, bool once);
};

// The same entry under the name worker-thread code looks for.
struct MainThreadDispatcher {
  static void Enqueue(Action action) { NextFrameCall::Add(std::move(action)); }
};

}  // namespace Tesk
