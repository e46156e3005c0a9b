// Skeletal animations: keyframed timelines of bone rotation, translation and scale, of slot
// attachment and colour, and named events at times. Keyed bone values are offsets from the
// setup pose: rotation adds (degrees), translation adds (skeleton units), scale multiplies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Skeleton;

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

// How a key eases into the next one.
struct KeyCurve {
  CurveType type = CurveType::Linear;
  // Bezier control points; the curve runs from (0, 0) to (1, 1), x is time.
  float x1 = 0, y1 = 0, x2 = 1, y2 = 1;

  // The eased fraction at `t` (0..1) of the way to the next key.
  float Apply(float t) const;
};

struct FloatKey {
  float time = 0;  // seconds
  float value = 0;
  KeyCurve curve;
};
struct Vec2Key {
  float time = 0;
  Vec2 value;
  KeyCurve curve;
};
struct ColorKey {
  float time = 0;
  Color value;
  KeyCurve curve;
};
// Attachment keys always step.
struct AttachmentKey {
  float time = 0;
  int attachment = -1;  // an index of SkeletonData::attachmentNames; -1 shows nothing
};

// A named moment of an animation, with values for its handlers.
struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};
struct EventKey {
  float time = 0;
  EventData data;
};

struct BoneTimeline {
  int bone = 0;
  std::vector<FloatKey> rotate;
  std::vector<Vec2Key> translate, scale;
};
struct SlotTimeline {
  int slot = 0;
  std::vector<AttachmentKey> attachment;
  std::vector<ColorKey> color;
};

struct Animation {
  std::string name;
  float duration = 0;  // seconds: the last key, or longer when the file says so
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;
  std::vector<EventKey> events;  // by time

  // Poses the keyed bones and slots of `skeleton` at `time` seconds (clamped to the keys);
  // what the animation does not key keeps its current pose.
  void Apply(Skeleton& skeleton, float time) const;
};

}  // namespace eng
