// A small multicast callback list for engine notifications (scene changes and the like).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/process_state.h"

namespace eng {

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;
  // Returns an id for Remove.
  int Add(Fn fn) {
    slots_.emplace_back(++last_id_, std::move(fn));
    return last_id_;
  }
  void Remove(int id) {
    std::erase_if(slots_, [id](auto& s) { return s.first == id; });
  }
  void Clear() { slots_.clear(); }
  size_t size() const { return slots_.size(); }
  // Calls every callback; ones added while it runs wait for the next call.
  template <class... A>
  void Emit(A&&... args) {
    if (slots_.empty()) return;
    auto copy = slots_;
    for (auto& [id, fn] : copy) fn(args...);
  }

 private:
  std::vector<std::pair<int, Fn>> slots_;
  int last_id_ = 0;
};

// A signal whose callbacks are process state: they go when the engine shuts down. The object
// itself holds nothing; `Tag` tells apart signals with the same arguments.
template <class Tag, class... Args>
class ProcessSignal {
 public:
  using Fn = typename Signal<Args...>::Fn;
  int Add(Fn fn) const { return Get().Add(std::move(fn)); }
  void Remove(int id) const { Get().Remove(id); }
  template <class... A>
  void Emit(A&&... args) const {
    Get().Emit(std::forward<A>(args)...);
  }

 private:
  struct State {
    Signal<Args...> signal;
  };
  static Signal<Args...>& Get() { return ProcessState::Get<State>().signal; }
};

}  // namespace eng
