#include "engine/core/process_state.h"

#include <mutex>
#include <vector>

namespace eng::ProcessState {
namespace detail {
namespace {

struct Entry {
  std::atomic<void*>* slot;
  Destroy destroy;
};
// Leaked on purpose: it serves code that runs during the process's exit.
std::recursive_mutex& Lock() {
  static auto* m = new std::recursive_mutex();
  return *m;
}
std::vector<Entry>& Order() {
  static auto* order = new std::vector<Entry>();
  return *order;
}

}  // namespace

void* Create(std::atomic<void*>& slot, void* (*make)(), Destroy destroy) {
  std::lock_guard lock(Lock());
  void* p = slot.load(std::memory_order_acquire);
  if (p) return p;  // another thread made it first
  // Made under the lock, which is recursive: a constructor may reach other states.
  p = make();
  slot.store(p, std::memory_order_release);
  Order().push_back({&slot, destroy});
  return p;
}

}  // namespace detail

void Clear() {
  using namespace detail;
  for (;;) {
    Entry entry;
    {
      std::lock_guard lock(Lock());
      if (Order().empty()) return;
      entry = Order().back();
      Order().pop_back();
    }
    entry.destroy(entry.slot->exchange(nullptr, std::memory_order_acq_rel));
  }
}

size_t Count() {
  std::lock_guard lock(detail::Lock());
  return detail::Order().size();
}

}  // namespace eng::ProcessState
