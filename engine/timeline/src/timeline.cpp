/*
 * Plays a timeline by turning its clips into slots and telling their behaviours about each change.
 * Build makes the slots on first use, Evaluate compares them with the current time, and Stop drops
 * them so that the next Play builds anew.
 */
#include "engine/timeline/timeline.h"

#include <algorithm>

#include "engine/core/time.h"

namespace eng::timeline {

double Timeline::duration() const {
  double end = 0;
  for (auto& track : tracks)
    for (auto& clip : track->clips) end = std::max(end, clip.end());
  return end;
}

void Director::Build() {
  slots_.clear();
  built_ = true;
  if (!asset) return;
  for (auto& track : asset->tracks) {
    // Runs before the clips are read, because slots keep pointers into `track->clips`; that vector
    // must not be resized while the graph exists.
    track->OnEnable(*this);
    for (auto& clip : track->clips)
      slots_.push_back({&clip, clip.asset ? clip.asset->CreatePlayable(*this) : nullptr});
  }
}

void Director::Play() {
  if (!built_) Build();
  playing_ = true;
  Evaluate(false);
}

void Director::PauseAll() {
  for (auto& slot : slots_)
    if (slot.running) {
      slot.running = false;
      if (slot.behaviour)
        slot.behaviour->OnClipPause({slot.clip->weight, slot.clip->LocalTime(time_), false});
    }
}

void Director::Pause() {
  playing_ = false;
  PauseAll();
}

void Director::Stop() {
  // Pausing first lets behaviours hear the time at which they stopped, before slots and time are
  // reset.
  Pause();
  slots_.clear();
  built_ = false;
  time_ = 0;
}

void Director::SetTime(double seconds) {
  time_ = std::max(0.0, seconds);
  if (!built_) Build();
  // While playing, a jump starts clips as usual; otherwise it only previews them.
  Evaluate(!playing_);
}

void Director::Update() {
  if (!playing_) return;
  time_ += timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? Time::unscaledDeltaTime()
                                                                  : Time::deltaTime();
  // Evaluated before the end check, so clips ending here get their pause at the final time.
  Evaluate(false);
  if (asset && time_ >= asset->duration()) Stop();
}

void Director::Evaluate(bool scrubbing) {
  for (auto& slot : slots_) {
    const TimelineClip& clip = *slot.clip;
    FrameInfo info{clip.weight, clip.LocalTime(time_), scrubbing};
    bool inside = clip.Contains(time_);
    if (!inside) {
      if (slot.running) {
        slot.running = false;
        if (slot.behaviour) slot.behaviour->OnClipPause(info);
      }
      continue;
    }
    if (!slot.behaviour) continue;
    if (!scrubbing && !slot.running) {
      slot.running = true;
      slot.behaviour->OnClipPlay(info);
    }
    slot.behaviour->ProcessFrame(info);
  }
}

}  // namespace eng::timeline
