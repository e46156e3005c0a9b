#include "engine/core/process_state.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace eng::ProcessState {
namespace detail {

std::atomic<void*> slots[kMaxStates];

namespace {
struct Entry {
  size_t index;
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
std::atomic<size_t> next_index{0};
}  // namespace

size_t NextIndex() {
  size_t index = next_index.fetch_add(1);
  if (index >= kMaxStates) {
    std::fprintf(stderr, "ProcessState: more than %zu state types\n", kMaxStates);
    std::abort();
  }
  return index;
}

void* Create(size_t index, void* (*make)(), Destroy destroy) {
  std::lock_guard lock(Lock());
  void* p = slots[index].load(std::memory_order_acquire);
  if (p) return p;  // another thread made it first
  // Made under the lock, which is recursive: a constructor may reach other states.
  p = make();
  slots[index].store(p, std::memory_order_release);
  Order().push_back({index, destroy});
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
    void* p = slots[entry.index].exchange(nullptr, std::memory_order_acq_rel);
    entry.destroy(p);
  }
}

size_t Count() {
  std::lock_guard lock(detail::Lock());
  return detail::Order().size();
}

}  // namespace eng::ProcessState
