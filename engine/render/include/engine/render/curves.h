// Values that change over a normalised time 0..1 (a particle's life, a clip): colour
// gradients with alpha and float curves, both straight lines between their keys.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct GradientKey {
  float time = 0;  // 0..1
  Color color;
};

// Empty, it is white; before the first key and after the last it holds their colours.
class Gradient {
 public:
  Gradient() = default;
  // Keys in any order; they are kept sorted by time.
  Gradient(std::initializer_list<GradientKey> keys);

  Color Evaluate(float t) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<GradientKey>& keys() const { return keys_; }

 private:
  std::vector<GradientKey> keys_;
};

struct CurveKey {
  float time = 0;  // 0..1
  float value = 0;
};

// Empty, it is 1; before the first key and after the last it holds their values.
class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<CurveKey> keys);

  float Evaluate(float t) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<CurveKey>& keys() const { return keys_; }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace eng
