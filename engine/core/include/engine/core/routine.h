// Resumable routines: stepped once per frame (or physics step) by the engine, each
// step telling what to wait for before the next. Written as C++20 coroutines
// (`Routine`) or as hand-made step objects (`IEnumerator`).
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

#include "engine/core/object.h"

namespace eng {

class IEnumerator;

// A stoppable reference to a started routine; tests false once it has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  bool operator==(const RoutineHandle&) const = default;
  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

// What a routine waits for before its next step.
struct Yield {
  enum class Kind {
    NextFrame,        // the next frame
    EndOfFrame,       // the end of this frame, after drawing
    FixedUpdate,      // the end of the next physics step
    Seconds,          // seconds of scaled time
    SecondsRealtime,  // seconds of unscaled time
    Routine,          // another routine, run to its end first
    Handle,           // the end of an already started routine
  };
  Kind kind = Kind::NextFrame;
  float seconds = 0;
  std::shared_ptr<IEnumerator> routine;
  RoutineHandle handle;

  static Yield Make(Kind kind, float seconds = 0, std::shared_ptr<IEnumerator> r = nullptr,
                    RoutineHandle h = {}) {
    Yield y;
    y.kind = kind;
    y.seconds = seconds;
    y.routine = std::move(r);
    y.handle = h;
    return y;
  }
  static Yield NextFrame() { return {}; }
  static Yield EndOfFrame() { return Make(Kind::EndOfFrame); }
  static Yield FixedUpdate() { return Make(Kind::FixedUpdate); }
  static Yield Seconds(float s) { return Make(Kind::Seconds, s); }
  static Yield SecondsRealtime(float s) { return Make(Kind::SecondsRealtime, s); }
  static Yield Nested(std::shared_ptr<IEnumerator> r) { return Make(Kind::Routine, 0, std::move(r)); }
  static Yield Until(RoutineHandle h) { return Make(Kind::Handle, 0, nullptr, h); }
};

// A routine as a step object: MoveNext runs one step and returns false when it has
// ended; Current tells what to wait for before the next step.
class IEnumerator {
 public:
  virtual ~IEnumerator() = default;
  virtual bool MoveNext() = 0;
  virtual Yield Current() const { return {}; }
  virtual void Reset() {}
};

// Awaitables for coroutine routines.
struct NextFrame {};
struct EndOfFrame {};
struct WaitFixedUpdate {};
struct WaitSeconds { float seconds; };
struct WaitSecondsRealtime { float seconds; };

class Routine;

// The coroutine type of routines: `Routine Fade() { co_await WaitSeconds{1}; }`.
class Routine {
 public:
  struct promise_type {
    Yield current;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Awaiter {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter Wait(Yield y) {
      current = std::move(y);
      return {};
    }
    Awaiter await_transform(Yield y) { return Wait(std::move(y)); }
    Awaiter await_transform(NextFrame) { return Wait(Yield::NextFrame()); }
    Awaiter await_transform(EndOfFrame) { return Wait(Yield::EndOfFrame()); }
    Awaiter await_transform(WaitFixedUpdate) { return Wait(Yield::FixedUpdate()); }
    Awaiter await_transform(WaitSeconds w) { return Wait(Yield::Seconds(w.seconds)); }
    Awaiter await_transform(WaitSecondsRealtime w) { return Wait(Yield::SecondsRealtime(w.seconds)); }
    Awaiter await_transform(RoutineHandle h) { return Wait(Yield::Until(h)); }
    Awaiter await_transform(std::shared_ptr<IEnumerator> r) { return Wait(Yield::Nested(std::move(r))); }
    Awaiter await_transform(Routine&& r);
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool valid() const { return bool(handle_); }
  // Wraps the coroutine as a step object for the scheduler.
  std::shared_ptr<IEnumerator> ToEnumerator() &&;

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  friend class CoroutineEnumerator;
  std::coroutine_handle<promise_type> handle_;
};

class Component;

// The engine's routine scheduler.
namespace Routines {
// Starts a routine; with a host it ends when the host's object is destroyed or
// deactivated. Runs its first step at once. An invalid routine gives an empty handle.
RoutineHandle Start(std::shared_ptr<IEnumerator> routine, const Component* host = nullptr);
RoutineHandle Start(Routine routine, const Component* host = nullptr);
void Stop(RoutineHandle handle);
// Stops every routine whose host is `host`.
void StopAll(const Component* host);
// Stops every routine whose enumerator is `routine`.
void Stop(const IEnumerator* routine);
void Stop(const IEnumerator* routine, const Component* host);
size_t RunningCount();
// The id of the component a running routine is hosted on (the null id when none).
ObjectId HostOf(RoutineHandle handle);

// Called by the frame loop.
void StepFrame();
void StepFixed();
void StepEndOfFrame();
void Reset();  // drops every routine (engine shutdown and tests)
}  // namespace Routines

}  // namespace eng
