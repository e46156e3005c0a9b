#include "engine/core/generations.h"

#include <atomic>

namespace eng {
namespace {
// Above every generation given out so far: the one figure kept for the process's whole life,
// since handles may outlive the state that made them.
std::atomic<uint32_t> floor_generation{1};
}  // namespace

Generations::Generations() : first_(floor_generation.load()), highest_(first_) {}

Generations::~Generations() {
  uint32_t above = highest_ + 1;
  uint32_t seen = floor_generation.load();
  while (seen < above && !floor_generation.compare_exchange_weak(seen, above)) {
  }
}

}  // namespace eng
