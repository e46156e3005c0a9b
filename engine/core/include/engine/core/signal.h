// A small multicast callback list for engine notifications (scene changes and the like).
#pragma once

#include <functional>
#include <utility>
#include <vector>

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

}  // namespace eng
