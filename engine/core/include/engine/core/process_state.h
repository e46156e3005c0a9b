// The one owner of process state. Every module keeps what it must remember between calls
// in a struct of its own, reached through ProcessState::Get<T>(): made on first use, kept
// until the engine shuts down, then destroyed, newest first. So a fresh engine is a fresh
// process state and nothing needs resetting by hand.
//
//   namespace { struct State { int count = 0; }; }
//   State& S() { return eng::ProcessState::Get<State>(); }
//
// Get is safe from any thread and costs one atomic load once the state exists. Clear runs
// on the main thread, when no other thread touches module state any more.
#pragma once

#include <atomic>
#include <cstddef>

namespace eng::ProcessState {

namespace detail {
using Destroy = void (*)(void*);
// Each state type's pointer: constant-initialised, so it is valid before any constructor runs.
template <class T>
inline std::atomic<void*> slot{nullptr};
// Fills `slot` with what `make` returns unless another thread has; the owner remembers it.
void* Create(std::atomic<void*>& slot, void* (*make)(), Destroy destroy);

// The first use of T's state, kept out of line so that Get stays a load and a test.
template <class T>
[[gnu::noinline]] void* Make() {
  return Create(
      slot<T>, [] { return static_cast<void*>(new T()); },
      [](void* q) { delete static_cast<T*>(q); });
}
}  // namespace detail

// The state of type T, made with `T{}` on first use.
template <class T>
inline T& Get() {
  void* p = detail::slot<T>.load(std::memory_order_acquire);
  if (!p) [[unlikely]]
    p = detail::Make<T>();
  return *static_cast<T*>(p);
}

// Destroys every state, newest first; a state whose destructor reaches another one that
// was already destroyed gets a fresh one, which is destroyed in the same pass.
void Clear();

// How many states exist now (tests).
size_t Count();

}  // namespace eng::ProcessState
