// The handlers waiting for the remote values. The completion, on whatever thread it arrives,
// closes the list and takes it in one step, so a handler is either in what it takes or
// refused to its caller: never added after the take and lost.
#pragma once

#include <mutex>
#include <vector>

#include "framework/core/delegate.h"

namespace Tesk::Services {

class RemoteConfigHandlers {
 public:
  // Keeps `handler`; false once the list is closed.
  bool Add(Action handler) {
    std::lock_guard guard(lock_);
    if (closed_) return false;
    handlers_.push_back(std::move(handler));
    return true;
  }
  // Removes the last handler equal to `handler`, if any.
  void Remove(const Action& handler) {
    std::lock_guard guard(lock_);
    for (size_t i = handlers_.size(); i-- > 0;)
      if (handlers_[i] == handler) {
        handlers_.erase(handlers_.begin() + long(i));
        return;
      }
  }
  // Closes the list and hands over what it held; empty after the first call.
  std::vector<Action> CloseAndTake() {
    std::lock_guard guard(lock_);
    closed_ = true;
    std::vector<Action> taken;
    taken.swap(handlers_);
    return taken;
  }

 private:
  std::mutex lock_;
  std::vector<Action> handlers_;
  bool closed_ = false;
};

}  // namespace Tesk::Services
