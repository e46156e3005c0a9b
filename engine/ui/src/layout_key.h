// Hash mixing for the layout pass's keys: a key changes when an input of the layout does.
// Internal to the UI layer.
#pragma once

#include <cstdint>
#include <cstring>

namespace eng::ui_internal {

inline uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

inline uint64_t MixFloat(uint64_t h, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return Mix(h, bits);
}

}  // namespace eng::ui_internal
