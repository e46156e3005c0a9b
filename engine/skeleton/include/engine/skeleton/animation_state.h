// Plays animations on a skeleton in tracks: set or queue an animation by name on a track,
// loop or hold the last frame, time scales, and short crossfades between animations.
// Higher tracks pose over lower ones, bone by bone and slot by slot.
//
// Start, interrupt, end, complete and keyed events are queued while the state updates and
// handed to the listeners only by DeliverEvents, never from inside a call on the state: a
// listener may set, queue or clear animations freely; what that raises waits for the next
// delivery.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/skeleton.h"

namespace eng {

class AnimationState;

// One animation's run on a track. Owned by the state: valid until its End event has been
// delivered (keep no pointer past that).
class TrackEntry {
 public:
  const Animation& animation() const { return *animation_; }
  const std::string& name() const { return animation_->name; }
  int trackIndex() const { return track_; }

  bool loop = false;
  float timeScale = 1;
  // Seconds of crossfade from the animation this one replaced; set on the entry right after
  // SetAnimation or AddAnimation to change the state's default for this change.
  float mixDuration = 0;

  // Seconds this entry has played (negative while a queued entry waits for its delay).
  float trackTime() const { return track_time_; }
  // The time within the animation: wrapped when looping, held at the end when not.
  float animationTime() const;
  // A non-looping entry that has reached its end (it keeps showing its last frame).
  bool IsComplete() const { return !loop && track_time_ >= animation_->duration; }

 private:
  friend class AnimationState;
  const Animation* animation_ = nullptr;
  int track_ = 0;
  float track_time_ = 0;
  float delay_ = 0;     // queued: the previous entry's track time at which this one starts
  float mix_time_ = 0;  // seconds into the crossfade
  bool completed_ = false;
  TrackEntry* next_ = nullptr;         // queued after this one
  TrackEntry* mixing_from_ = nullptr;  // fading out under this one
};

enum class TrackEventType { Start, Interrupt, End, Complete, Event };

struct TrackEvent {
  TrackEventType type;
  TrackEntry* entry;                // its animation and track
  const EventData* data = nullptr;  // the keyed event (Event only)
  float time = 0;                   // the key's time in the animation (Event only)
};

class AnimationState {
 public:
  static constexpr int kMaxTracks = 8;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  // Replaces what plays on `track` now. An unknown name (or track) logs, changes nothing
  // and returns null.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  // Queues an animation after the last one on `track`: `delay` > 0 is seconds after that one
  // starts, otherwise when it completes (its first loop) plus `delay`. On an empty track it
  // starts after `delay` seconds (at once for 0 or less).
  TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay);
  // Ends what plays and waits on a track; the bones it posed return to the lower tracks.
  void ClearTrack(int track);
  void ClearTracks();
  // What plays on a track now, or null.
  TrackEntry* GetCurrent(int track) const;

  // Crossfade seconds from one animation to another; pairs not set use defaultMix.
  void SetMix(std::string_view from, std::string_view to, float seconds);
  float defaultMix = 0;
  float timeScale = 1;

  // Advances every track by `seconds` and queues the events this raises.
  void Update(float seconds);
  // Poses `skeleton`: every bone, and every slot some animation keys, from the setup pose,
  // then each track over it. Slots no animation keys keep what code shows on them.
  void Apply(Skeleton& skeleton);
  // Hands the queued events to the listeners, in order, and recycles the entries that have
  // ended; call it after every update. Listeners may call anything here; the events they
  // raise wait for the next delivery.
  void DeliverEvents();
  bool HasPendingEvents() const { return !queue_.empty(); }

  using Listener = std::function<void(const TrackEvent&)>;
  int AddListener(Listener listener);
  void RemoveListener(int id);

  // Counts changes to what plays (set, add, clear, a queued entry taking over), so a caller
  // can tell the pose is out of date.
  unsigned changes() const { return changes_; }

 private:
  struct Track {
    TrackEntry* current = nullptr;
  };
  struct ListenerSlot {
    int id;
    Listener fn;
  };

  TrackEntry* NewEntry(int track, const Animation& animation, bool loop);
  const Animation* Find(int track, std::string_view name) const;
  // Makes `entry` the track's current one; the one it replaces ends and fades out under it.
  void Start(int track, TrackEntry* entry, bool interrupt);
  // Ends an entry and everything queued after it; they are freed once delivered.
  void Retire(TrackEntry* entry);
  void Queue(TrackEventType type, TrackEntry* entry, const EventKey* key = nullptr);
  void Advance(int track, float seconds);
  void QueueKeyedEvents(TrackEntry& entry, float from, float to);
  float MixFor(const Animation* from, const Animation& to) const;
  void ApplyTrack(Skeleton& skeleton, const TrackEntry& entry);
  void Recycle();  // frees retired entries no queued event names

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  std::vector<std::unique_ptr<TrackEntry>> entries_;
  std::vector<TrackEntry*> free_entries_;
  std::vector<TrackEntry*> retired_;  // ended, freed once no queued event names them
  std::vector<TrackEvent> queue_, delivering_;
  std::vector<std::unique_ptr<ListenerSlot>> listeners_;
  int next_listener_ = 1;
  bool delivering_now_ = false;
  struct MixRule {
    const Animation* from;
    const Animation* to;
    float seconds;
  };
  std::vector<MixRule> mixes_;
  std::vector<bool> keyed_slots_;  // by slot: keyed by some animation, so posed every frame
  // Poses kept while a crossfade blends two of them.
  std::vector<Bone> base_bones_, from_bones_;
  std::vector<Slot> base_slots_, from_slots_;
  unsigned changes_ = 0;
};

}  // namespace eng
