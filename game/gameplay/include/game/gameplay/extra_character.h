// A holder for a further skeletal character; its actions are placeholders.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class SkeletonAnimation;
// Declaring the type is enough here, because HandleEvent takes the event by reference and never
// reads its fields.
struct TrackEvent;
}  // namespace eng

class ExtraCharacter final : public eng::Component {
 public:
  eng::Handle<eng::SkeletonAnimation> skeleton;
  float BallHalf = 0;
  eng::AudioClipPtr KickSound;

  void Init() {}
  void Run() {}
  void SetTimeScale(float) {}
  // SetTimeScale discards its argument, so a value passed there has no effect on what this
  // returns.
  float GetTimeScale() const;
  void SetIdleAnimation(bool immediately) { (void)immediately; }
  void BackToPosition(float t) { (void)t; }
  void BackToSecondHit() {}
  void HandleEvent(const eng::TrackEvent& event) { (void)event; }
};
