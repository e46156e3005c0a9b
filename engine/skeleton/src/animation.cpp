/*
 * Turns keyed timelines into bone and slot values at a given time. Animation::Apply touches just
 * the bones and slots the animation has timelines for, and samples each timeline between two keys,
 * shaped by the earlier key's curve. Bone keys are relative to the setup pose, while slot colours
 * and attachments replace what was there. An empty timeline leaves the current value alone, which
 * lets one animation be laid over another.
 */
#include "engine/skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/skeleton.h"

namespace eng {
namespace {

// One coordinate of a cubic curve from 0 to 1; the start point adds nothing because it is 0.
float Bezier(float s, float p1, float p2) {
  float r = 1 - s;
  return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
}

// The key at or before `time`; keys are sorted and `time` is inside them.
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float time) {
  // The first key later than `time`, then one back: with keys at 0, 1 and 2, time 1 gives index 1.
  // Of several keys at the same time the last wins. A time before the first key would wrap below
  // zero.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Key& k) { return t < k.time; });
  return size_t(it - keys.begin()) - 1;
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Mix(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Color Mix(Color a, Color b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

template <class Key>
auto Sample(const std::vector<Key>& keys, float time) {
  // Past these two checks a later key must exist, so keys[i + 1] is valid and the time span
  // divided by below is above zero.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  size_t i = KeyBefore(keys, time);
  const Key& k0 = keys[i];
  const Key& k1 = keys[i + 1];
  if (k0.curve.type == CurveType::Stepped) return k0.value;
  float f = k0.curve.Apply((time - k0.time) / (k1.time - k0.time));
  return Mix(k0.value, k1.value, f);
}

}  // namespace

float KeyCurve::Apply(float t) const {
  t = mathf::Clamp01(t);
  switch (type) {
    case CurveType::Linear:
      return t;
    case CurveType::Stepped:
      return 0;
    case CurveType::Bezier:
      break;
  }
  // x(s) grows with s for control points inside 0..1: Newton's steps from s = t usually land
  // in a few; halving the interval is the sure way when they do not.
  float s = t;
  for (int i = 0; i < 5; ++i) {
    float err = Bezier(s, x1, x2) - t;
    if (std::fabs(err) < 1e-5f) return Bezier(s, y1, y2);
    float r = 1 - s;
    float slope = 3 * r * r * x1 + 6 * r * s * (x2 - x1) + 3 * s * s * (1 - x2);
    // On a nearly flat stretch the step would shoot far away, so the halving below takes over.
    if (slope < 1e-4f) break;
    s = mathf::Clamp01(s - err / slope);
  }
  float lo = 0, hi = 1;
  // Twenty halvings pin s down to about a millionth.
  for (int i = 0; i < 20; ++i) {
    s = (lo + hi) * 0.5f;
    (Bezier(s, x1, x2) < t ? lo : hi) = s;
  }
  return Bezier(s, y1, y2);
}

void Animation::Apply(Skeleton& skeleton, float time) const {
  std::vector<Bone>& bones = skeleton.bones();
  for (const BoneTimeline& timeline : this->bones) {
    Bone& bone = bones[size_t(timeline.bone)];
    const BoneData& setup = *bone.data;
    if (!timeline.rotate.empty()) bone.rotation = setup.rotation + Sample(timeline.rotate, time);
    if (!timeline.translate.empty()) {
      Vec2 v = Sample(timeline.translate, time);
      bone.x = setup.x + v.x;
      bone.y = setup.y + v.y;
    }
    if (!timeline.scale.empty()) {
      Vec2 v = Sample(timeline.scale, time);
      bone.scaleX = setup.scaleX * v.x;
      bone.scaleY = setup.scaleY * v.y;
    }
  }
  std::vector<Slot>& slots = skeleton.slots();
  for (const SlotTimeline& timeline : this->slots) {
    Slot& slot = slots[size_t(timeline.slot)];
    const auto& keys = timeline.attachment;
    // Before its first key the slot keeps what it shows, unlike the sampled timelines, which hold
    // their first value.
    if (!keys.empty() && time >= keys.front().time)
      slot.attachment =
          skeleton.GetAttachment(timeline.slot, keys[KeyBefore(keys, time)].attachment);
    if (!timeline.color.empty()) slot.color = Sample(timeline.color, time);
  }
}

}  // namespace eng
