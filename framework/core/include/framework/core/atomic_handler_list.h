// A plain multicast handler list whose additions and removals are compare-and-swap loops on
// an immutable snapshot, so any thread may subscribe while the main thread raises.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

namespace Tesk {

template <class Handler>
class AtomicHandlerList {
 public:
  using List = std::vector<Handler>;

  // Appends `handler`; the same handler may be added more than once.
  void Add(const Handler& handler) {
    Update([&](List& list) {
      list.push_back(handler);
      return true;
    });
  }
  // Removes the last handler equal to `handler`, if any.
  void Remove(const Handler& handler) {
    Update([&](List& list) {
      for (size_t i = list.size(); i-- > 0;)
        if (list[i] == handler) {
          list.erase(list.begin() + long(i));
          return true;
        }
      return false;
    });
  }
  // The handlers at this moment; null when there have never been any.
  std::shared_ptr<const List> Snapshot() const { return list_.load(); }
  size_t size() const {
    auto list = Snapshot();
    return list ? list->size() : 0;
  }

 private:
  template <class Change>
  void Update(Change change) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      if (!change(*next)) return;
      if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next))))
        return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace Tesk
