// A list handed out in a shuffled order, one element at a time, cycle after cycle; it is
// shuffled again when forced or when its size has changed by two or more since.
#pragma once

#include <cstdlib>
#include <vector>

#include "framework/core/utils.h"

namespace Tesk {

template <class T>
class RandomList : public std::vector<T> {
 public:
  explicit RandomList(size_t capacity = 0) { this->reserve(capacity); }
  template <class Collection>
  explicit RandomList(const Collection& items)
      : std::vector<T>(std::begin(items), std::end(items)) {}

  // The next element of the current order (T{} for an empty list). Each cycle starts at
  // position 1 and ends with position 0.
  T Get() {
    const int count = int(this->size());
    if (count == 0) return T{};
    if (std::abs(last_shuffled - count) > 1) {
      Utils::ShuffleThis(static_cast<std::vector<T>&>(*this));
      last_shuffled = count;
      index = 0;
    }
    if (++index >= count) index = 0;
    return (*this)[index];
  }
  void ForceShuffle() { last_shuffled = kShuffleNext; }

 private:
  static constexpr int kShuffleNext = -3;
  int last_shuffled = kShuffleNext;
  int index = 0;
};

}  // namespace Tesk
