/*
 * Brings callbacks from the device's threads to handlers found by method name. Invoke either runs
 * the handler at once or puts the call in a process-wide queue, which the engine system registered
 * by the first Create empties at frame start. Both ways end in Run.
 */
#include "engine/platform/native_listener.h"

#include <exception>
#include <mutex>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace eng::NativeBridge {

namespace {
struct Queued {
  // Shared ownership keeps the listener alive until its queued callbacks have run.
  std::shared_ptr<const Listener> listener;
  std::string method;
  std::vector<Value> args;
};

struct Delivery final : EngineSystem {
  void FrameStart() override { Listener::DeliverQueued(); }
};

struct State {
  std::mutex mutex;
  std::vector<Queued> queue;    // guarded by mutex
  std::vector<Queued> running;  // main thread only
  Delivery delivery;
  bool joined = false;
};

State& S() { return ProcessState::Get<State>(); }
}  // namespace

std::shared_ptr<Listener> Listener::Create(std::string interface_name, Delivery delivery) {
  State& s = S();
  if (!s.joined) {
    Engine::AddSystem(&s.delivery);
    s.joined = true;
  }
  return std::shared_ptr<Listener>(new Listener(std::move(interface_name), delivery));
}

Listener& Listener::On(std::string method, Callback callback) {
  handlers_.push_back({std::move(method), std::move(callback)});
  return *this;
}

void Listener::Invoke(std::string_view method, std::vector<Value> args) {
  if (delivery_ == Delivery::OnCallingThread) {
    Run(method, args);
    return;
  }
  State& s = S();
  std::lock_guard lock(s.mutex);
  // shared_from_this needs an owning shared_ptr, which the private constructor and Create ensure.
  s.queue.push_back({shared_from_this(), std::string(method), std::move(args)});
}

void Listener::Run(std::string_view method, std::span<const Value> args) const {
  for (const Handler& h : handlers_) {
    if (h.method != method) continue;
    // An exception must not escape: it would cut off the rest of the queue in DeliverQueued or
    // leave through the device's thread.
    try {
      h.callback(args);
    } catch (const std::exception& e) {
      log::Error("NativeBridge: " + interface_ + "." + h.method + " failed: " + e.what());
    } catch (...) {
      log::Error("NativeBridge: " + interface_ + "." + h.method + " failed");
    }
    return;
  }
  log::Warning("NativeBridge: " + interface_ + " has no method " + std::string(method));
}

void Listener::DeliverQueued() {
  State& s = S();
  {
    std::lock_guard lock(s.mutex);
    if (s.queue.empty()) return;
    // Swapping keeps the lock short and frees it before any handler runs, so a handler may itself
    // cause an Invoke without a deadlock.
    s.running.swap(s.queue);
  }
  // What a callback fires now waits for the next frame.
  for (const Queued& q : s.running) q.listener->Run(q.method, q.args);
  s.running.clear();
}

}  // namespace eng::NativeBridge
