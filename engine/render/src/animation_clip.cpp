#include "engine/render/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// Frame times add up from float frame steps, a hair short of the exact boundary.
constexpr float kFrameSlack = 1e-4f;
}  // namespace

float AnimationClip::length() const {
  if (frames.empty() || frameRate <= 0) return std::max(duration, 0.f);
  return float(frames.size()) / frameRate;
}

int AnimationClip::FrameAt(float seconds) const {
  int n = int(frames.size());
  if (n == 0) return -1;
  if (frameRate <= 0) return 0;
  int index = std::max(0, int(std::floor(seconds * frameRate + kFrameSlack)));
  return loop ? index % n : std::min(index, n - 1);
}

}  // namespace eng
