// The live instance of a class: the one made last that is still alive. An object takes the
// place by holding a LiveInstance member made with `this`, and gives it up when destroyed,
// unless a newer one has taken it since. The place is kept in the process state, so a fresh
// engine starts with none.
//
//   class Scoreboard : public eng::Component {
//    public:
//     static Scoreboard* Instance() { return LiveInstance<Scoreboard>::Get(); }
//    private:
//     LiveInstance<Scoreboard> live_{this};
//   };
#pragma once

#include "engine/core/process_state.h"

template <class T>
class LiveInstance {
 public:
  explicit LiveInstance(T* object) : object_(object) { Slot() = object; }
  ~LiveInstance() {
    if (Slot() == object_) Slot() = nullptr;
  }
  LiveInstance(const LiveInstance&) = delete;
  LiveInstance& operator=(const LiveInstance&) = delete;

  // The live instance; null when there is none.
  static T* Get() { return Slot(); }

 private:
  struct State {
    T* object = nullptr;
  };
  static T*& Slot() { return eng::ProcessState::Get<State>().object; }

  T* object_;
};
