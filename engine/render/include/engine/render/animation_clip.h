// A frame animation: sprites shown one after another at a frame rate, once or looping, with
// named events at times of the clip. A clip without frames is a timeline for its events.
#pragma once

#include <string>
#include <vector>

namespace eng {

class Sprite;

struct AnimationEvent {
  float time = 0;  // seconds from the clip's start
  std::string functionName;
};

struct AnimationClip {
  std::string name;
  std::vector<const Sprite*> frames;
  float frameRate = 12;  // frames a second
  bool loop = true;
  float duration = 0;  // the length of a clip without frames, seconds
  std::vector<AnimationEvent> events;

  // Seconds of one pass.
  float length() const;
  // The frame shown `seconds` after the start: wrapped when looping, else held on the last.
  // -1 without frames.
  int FrameAt(float seconds) const;
};

}  // namespace eng
