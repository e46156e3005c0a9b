#include "framework/core/next_frame_call.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "framework/core/catched_exception.h"

namespace Tesk {
namespace {

struct Queue {
  std::mutex lock;
  std::vector<Action> queue;
  std::vector<Action> buffer;
  std::atomic<bool> pending{false};
  std::atomic<bool> agent_alive{false};  // the agent exists to drain the queue
  Queue() {
    queue.reserve(8);
    buffer.reserve(8);
  }
};

Queue& Q() { return eng::ProcessState::Get<Queue>(); }

// The thread the program starts on: an identity of the process, not state of a run, so a
// worker that queues first in a later run cannot take its place.
const std::thread::id main_thread = std::this_thread::get_id();

void FlushPrefs() { eng::Prefs::Save(); }

}  // namespace

void NextFrameCall::Queue(Action action, bool once) {
  if (!action) {
    eng::log::Error("NextFrameCall Please remove call to empty Action");
    return;
  }
  Tesk::Queue& q = Q();
  {
    std::lock_guard guard(q.lock);
    if (once && std::find(q.queue.begin(), q.queue.end(), action) != q.queue.end()) return;
    q.queue.push_back(std::move(action));
    q.pending.store(true, std::memory_order_release);
  }
  try {
    if (std::this_thread::get_id() != main_thread) {
      // A worker's action is drained by the agent a main-thread call made.
      if (!q.agent_alive.load(std::memory_order_acquire))
        throw std::runtime_error("the next-frame agent can only be made on the main thread");
      return;
    }
    CheckAgent();
  } catch (...) {
    CatchedException::Log("NextFrameCall");  // the action stays queued for the first drain
  }
}

void NextFrameCall::AgentAwake() { Q().agent_alive.store(true, std::memory_order_release); }
void NextFrameCall::AgentDestroy() { Q().agent_alive.store(false, std::memory_order_release); }

void NextFrameCall::Add(Action action) { Queue(std::move(action), false); }
void NextFrameCall::AddOneTimeCall(Action action) { Queue(std::move(action), true); }

bool NextFrameCall::Contains(const Action& action) {
  Tesk::Queue& q = Q();
  std::lock_guard guard(q.lock);
  return std::find(q.queue.begin(), q.queue.end(), action) != q.queue.end();
}

void NextFrameCall::SavePrefs() { AddOneTimeCall(Action(&FlushPrefs)); }

void NextFrameCall::Update() {
  Tesk::Queue& q = Q();
  if (!q.pending.load(std::memory_order_acquire)) return;
  {
    std::lock_guard guard(q.lock);
    if (q.queue.empty()) return;
    std::swap(q.queue, q.buffer);  // both keep their capacity
    q.pending.store(false, std::memory_order_release);
  }
  for (size_t i = 0; i < q.buffer.size(); ++i) {
    try {
      q.buffer[i]();
    } catch (...) {
      CatchedException::Log("NextFrameCall");
    }
  }
  q.buffer.clear();
}

}  // namespace Tesk
