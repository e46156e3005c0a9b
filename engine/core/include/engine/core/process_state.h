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
inline constexpr size_t kMaxStates = 256;
using Destroy = void (*)(void*);
// Each state type's index into the owner's table: an identity fixed at first use.
size_t NextIndex();
// The slot of `index`, whose pointer is made by `make` when it is empty.
void* Create(size_t index, void* (*make)(), Destroy destroy);
extern std::atomic<void*> slots[kMaxStates];
}  // namespace detail

// The state of type T, made with `T{}` on first use.
template <class T>
T& Get() {
  static const size_t index = detail::NextIndex();
  void* p = detail::slots[index].load(std::memory_order_acquire);
  if (!p)
    p = detail::Create(
        index, [] { return static_cast<void*>(new T()); },
        [](void* q) { delete static_cast<T*>(q); });
  return *static_cast<T*>(p);
}

// Destroys every state, newest first; a state whose destructor reaches another one that
// was already destroyed gets a fresh one, which is destroyed in the same pass.
void Clear();

// How many states exist now (tests).
size_t Count();

}  // namespace eng::ProcessState
