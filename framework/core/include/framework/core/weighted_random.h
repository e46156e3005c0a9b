// Random choice of an index with a probability proportional to its weight.
#pragma once

#include <span>
#include <vector>

namespace Tesk {

class WeightedRandom {
 public:
  // Cumulative normalised weights: entry i is the share of weights 0..i, the last about 1.
  // Weights that add up to nothing count as equal.
  static std::vector<float> CalcLookups(std::span<const float> weights);
  // A weighted index, or -1 for no weights.
  static int RandomW(std::span<const float> weights);
  // A weighted index from CalcLookups' table, or -1 for an empty table.
  static int PrecalculatedRandomW(std::span<const float> lookups);
  // The index of the first entry not below `needle`; the table's size when the needle
  // lies above the last entry.
  static int BinarySearch(float needle, std::span<const float> lookups);
};

}  // namespace Tesk
