// Sums of the round's totals (coins, score) that stop at the ends of the int range: a total
// near the top stays the largest number instead of wrapping to a negative one.
#pragma once

#include <limits>

inline int SaturatingAdd(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
