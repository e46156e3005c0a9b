/*
 * Evaluates colour gradients and number curves by linear interpolation between keys. The
 * constructors sort the keys by time, which the binary search behind Evaluate depends on; before
 * the first key and after the last, the end key's value holds.
 */
#include "engine/render/curves.h"

#include <algorithm>

namespace eng {
namespace {

// Index of the first key after t, for keys sorted by time (keys.size() when none is).
template <class Key>
size_t After(const std::vector<Key>& keys, float t) {
  return size_t(std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const Key& k) { return v < k.time; }) -
                keys.begin());
}

template <class Key>
void SortByTime(std::vector<Key>& keys) {
  // Stable, so keys with equal times keep their given order and make a step, the last of them
  // winning at that very time.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::initializer_list<GradientKey> keys) : keys_(keys) { SortByTime(keys_); }

Color Gradient::Evaluate(float t) const {
  if (keys_.empty()) return Color::White();
  size_t i = After(keys_, t);
  if (i == 0) return keys_.front().color;
  if (i == keys_.size()) return keys_.back().color;
  const GradientKey &a = keys_[i - 1], &b = keys_[i];
  return mathf::Lerp(a.color, b.color, (t - a.time) / (b.time - a.time));
}

Curve::Curve(std::initializer_list<CurveKey> keys) : keys_(keys) { SortByTime(keys_); }

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 1;
  size_t i = After(keys_, t);
  if (i == 0) return keys_.front().value;
  if (i == keys_.size()) return keys_.back().value;
  const CurveKey &a = keys_[i - 1], &b = keys_[i];
  // Here a.time <= t < b.time, so the divisor is positive even with duplicate times. Keys (0, 0)
  // and (2, 10) give 2.5 at t = 0.5.
  return mathf::Lerp(a.value, b.value, (t - a.time) / (b.time - a.time));
}

}  // namespace eng
