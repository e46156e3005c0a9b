/*
 * Picks an index with a chance in proportion to its weight. The weights become running sums that
 * end near 1, and a binary search finds the sum a random draw falls under. The sums can be
 * computed once and reused for many draws.
 */
#include "framework/core/weighted_random.h"

#include <algorithm>

#include "engine/core/random.h"

namespace Tesk {

std::vector<float> WeightedRandom::CalcLookups(std::span<const float> weights) {
  float total = 0;
  for (float w : weights) total += w;
  std::vector<float> lookups(weights.size());
  float sum = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    // Weights {1, 3} give {0.25, 1}. Without a positive total the shares are equal, so {0, 0}
    // gives {0.5, 1}.
    sum += total > 0 ? weights[i] / total : 1.0f / float(weights.size());
    lookups[i] = sum;
  }
  return lookups;
}

int WeightedRandom::RandomW(std::span<const float> weights) {
  return PrecalculatedRandomW(CalcLookups(weights));
}

int WeightedRandom::PrecalculatedRandomW(std::span<const float> lookups) {
  if (lookups.empty()) return -1;
  // Rounding can leave the last entry just below a draw of exactly 1.
  return std::min(BinarySearch(eng::Random::Value(), lookups), int(lookups.size()) - 1);
}

int WeightedRandom::BinarySearch(float needle, std::span<const float> lookups) {
  if (lookups.size() < 2) return 0;
  int lo = 0;
  int hi = int(lookups.size()) - 1;
  int mid = 0;
  while (lo < hi) {
    mid = (lo + hi) / 2;
    if (lookups[mid] < needle)
      lo = mid + 1;
    else if (needle < lookups[mid])
      hi = mid - 1;
    else
      return mid;
  }
  // The range has shrunk to one entry: either its sum covers the needle or the next one does.
  if (lo == hi) return lookups[lo] < needle ? lo + 1 : lo;
  return mid;
}

}  // namespace Tesk
