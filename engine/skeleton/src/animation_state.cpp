/*
 * Plays animations on numbered tracks, with queued entries, crossfades and events. Update moves
 * the clocks and starts queued entries, Apply poses a skeleton from the lowest track up, and
 * DeliverEvents hands the collected events to the listeners. Entries are owned by entries_ and
 * passed about as raw pointers; one that is finished with waits in retired_ until no queued event
 * names it, then is reused. That recycling happens at the end of DeliverEvents, so it has to be
 * called regularly or the queue and the retired list keep growing.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {

// The shorter way round from a to b, in degrees.
float AngleMix(float a, float b, float t) {
  // The remainder lies within -180 to 180: from 350 to 10 it is 20, so halfway gives 360 rather
  // than 180.
  float d = std::remainder(b - a, 360.f);
  return a + d * t;
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// The time inside the animation. A negative track time, a start still waiting, counts as 0. With a
// duration of 2, track time 5 gives 1 when looping and 2 when not.
float TrackEntry::animationTime() const {
  float t = std::max(track_time_, 0.f), duration = animation_->duration;
  if (duration <= 0) return 0;
  return loop ? std::fmod(t, duration) : std::min(t, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) data_ = std::make_shared<SkeletonData>();
  // Marks the slots that some animation has a timeline for. Apply resets just these, so a colour
  // or attachment set by hand on another slot survives.
  keyed_slots_.assign(data_->slots.size(), false);
  for (const Animation& a : data_->animations)
    for (const SlotTimeline& t : a.slots) keyed_slots_[size_t(t.slot)] = true;
}

AnimationState::~AnimationState() = default;

const Animation* AnimationState::Find(int track, std::string_view name) const {
  if (track < 0 || track >= kMaxTracks) {
    log::Warning("skeleton " + data_->name + ": no track " + std::to_string(track) + " (0 to " +
                 std::to_string(kMaxTracks - 1) + ")");
    return nullptr;
  }
  const Animation* animation = data_->FindAnimation(name);
  if (!animation)
    log::Warning("skeleton " + data_->name + " has no animation '" + std::string(name) +
                 "'; the track plays on as it was");
  return animation;
}

TrackEntry* AnimationState::NewEntry(int track, const Animation& animation, bool loop) {
  TrackEntry* e;
  // A reused entry is the same object reset to its defaults, so a pointer kept after the entry has
  // ended may come to describe another animation.
  if (free_entries_.empty()) {
    entries_.push_back(std::make_unique<TrackEntry>());
    e = entries_.back().get();
  } else {
    e = free_entries_.back();
    free_entries_.pop_back();
    *e = TrackEntry();
  }
  e->animation_ = &animation;
  e->track_ = track;
  e->loop = loop;
  // Callers index tracks_ by this track right after the call and rely on it having been grown
  // here.
  if (size_t(track) >= tracks_.size()) tracks_.resize(size_t(track) + 1);
  return e;
}

// Rules are matched by direction: one from walk to run does not cover run to walk.
float AnimationState::MixFor(const Animation* from, const Animation& to) const {
  for (const MixRule& rule : mixes_)
    if (rule.from == from && rule.to == &to) return rule.seconds;
  return defaultMix;
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
  // The 0 merely satisfies the track check; mixes hold for every track. An unknown name logs a
  // warning and changes nothing.
  const Animation* a = Find(0, from);
  const Animation* b = Find(0, to);
  if (!a || !b) return;
  for (MixRule& rule : mixes_)
    if (rule.from == a && rule.to == b) {
      rule.seconds = seconds;
      return;
    }
  mixes_.push_back({a, b, seconds});
}

// The event points at the key's data inside the shared skeleton data, which data_ keeps alive.
void AnimationState::Queue(TrackEventType type, TrackEntry* entry, const EventKey* key) {
  queue_.push_back({type, entry, key ? &key->data : nullptr, key ? key->time : 0.f});
}

// Ends an entry and the whole chain queued behind it. Each one gets an End event, even those that
// never started. They go to retired_ and not straight to the free list because that event still
// points at them.
void AnimationState::Retire(TrackEntry* entry) {
  while (entry) {
    TrackEntry* next = entry->next_;
    entry->next_ = nullptr;
    if (entry->mixing_from_) retired_.push_back(entry->mixing_from_);
    entry->mixing_from_ = nullptr;
    Queue(TrackEventType::End, entry);
    retired_.push_back(entry);
    entry = next;
  }
}

// Makes `entry` current and queues the events in the order Interrupt (for a direct replacement),
// End, Start. The old entry's queue is retired with it. If the old entry was itself still fading
// in, the one beneath it is dropped, so a track never blends more than two poses. The track must
// already exist.
void AnimationState::Start(int track, TrackEntry* entry, bool interrupt) {
  Track& t = tracks_[size_t(track)];
  if (TrackEntry* old = t.current) {
    if (interrupt) Queue(TrackEventType::Interrupt, old);
    Queue(TrackEventType::End, old);
    Retire(old->next_);
    old->next_ = nullptr;
    if (old->mixing_from_) retired_.push_back(old->mixing_from_);
    old->mixing_from_ = nullptr;
    // The old entry fades out under the new one; it is released when the fade is over.
    entry->mixing_from_ = old;
  }
  t.current = entry;
  Queue(TrackEventType::Start, entry);
  ++changes_;
}

// Replaces what plays and drops the track's queue. If the track or the name is unknown it returns
// null and the track is left as it was.
TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const Animation* animation = Find(track, name);
  if (!animation) return nullptr;
  TrackEntry* e = NewEntry(track, *animation, loop);
  if (TrackEntry* old = tracks_[size_t(track)].current)
    e->mixDuration = MixFor(old->animation_, *animation);
  Start(track, e, true);
  return e;
}

// Queues behind the last entry of the track. A delay above 0 counts from that entry's own start; 0
// or less counts from the end of its loop, or of its single run.
TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
  const Animation* animation = Find(track, name);
  if (!animation) return nullptr;
  TrackEntry* e = NewEntry(track, *animation, loop);
  TrackEntry* last = tracks_[size_t(track)].current;
  if (!last) {
    // With nothing to wait for, the entry becomes current at once and waits by itself: a delay of
    // 0.5 starts its clock at -0.5.
    e->track_time_ = -std::max(delay, 0.f);
    Start(track, e, false);
    return e;
  }
  while (last->next_) last = last->next_;
  e->mixDuration = MixFor(last->animation_, *animation);
  if (delay <= 0) {
    float duration = last->animation_->duration;
    // Picks the end of the loop now playing: with duration 2 and track time 5 that is 3 loops, so
    // a delay of 0 becomes 6 and -0.25 becomes 5.75.
    float loops = last->loop && duration > 0
                      ? std::floor(std::max(last->track_time_, 0.f) / duration) + 1
                      : 1;
    delay += duration * loops;
  }
  e->delay_ = std::max(delay, 0.f);
  last->next_ = e;
  ++changes_;
  return e;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || size_t(track) >= tracks_.size() || !tracks_[size_t(track)].current) return;
  // Retires the queued entries too. There is no fade: the next Apply simply leaves this track out.
  Retire(tracks_[size_t(track)].current);
  tracks_[size_t(track)].current = nullptr;
  ++changes_;
}

void AnimationState::ClearTracks() {
  for (int i = 0; i < int(tracks_.size()); ++i) ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  return track >= 0 && size_t(track) < tracks_.size() ? tracks_[size_t(track)].current : nullptr;
}

// Queues the events of the step from `from` to `to`, both in track time that is not wrapped at the
// loop.
void AnimationState::QueueKeyedEvents(TrackEntry& entry, float from, float to) {
  const Animation& a = *entry.animation_;
  float duration = a.duration;
  if (duration <= 0) {
    // A zero-length animation is past its end in every update, so the flag keeps Complete to a
    // single event.
    if (!entry.completed_) Queue(TrackEventType::Complete, &entry);
    entry.completed_ = true;
    return;
  }
  // Keys in (lo, hi], and at lo itself at the start of a loop: each key fires once a loop,
  // in the update that reaches its time.
  auto keys = [&](float lo, float hi, bool at_start) {
    for (const EventKey& k : a.events)
      if ((k.time > lo || (at_start && k.time == lo)) && k.time <= hi)
        Queue(TrackEventType::Event, &entry, &k);
  };
  // A step starting at exactly 0 is the entry's first, so a key at time 0 is included.
  bool first = from == 0;
  if (!entry.loop) {
    // The end was reached in an earlier step, so Complete is not raised again.
    if (from >= duration) return;
    keys(from, std::min(to, duration), first);
    if (to >= duration) Queue(TrackEventType::Complete, &entry);
    return;
  }
  // With duration 2, a step from 1.5 to 2.5 raises the keys after 1.5 up to 2, then Complete, then
  // the keys from 0 to 0.5. A step ending at exactly 2 already raises a key at 0, and the next
  // one, starting at 2, skips it.
  float loop_from = std::floor(from / duration), loop_to = std::floor(to / duration);
  float start = from - loop_from * duration, end = to - loop_to * duration;
  if (loop_from == loop_to) return keys(start, end, first);
  // Loops skipped whole by a long step raise no events of their own.
  keys(start, duration, first);
  Queue(TrackEventType::Complete, &entry);
  keys(0, end, true);
}

void AnimationState::Advance(int track, float seconds) {
  TrackEntry* e = tracks_[size_t(track)].current;
  if (!e) return;
  // The entry fading out keeps moving so that its pose does not freeze, but it raises no key
  // events. The fade runs on the state's time, not on either entry's own timeScale.
  if (TrackEntry* from = e->mixing_from_) {
    from->track_time_ += seconds * std::max(from->timeScale, 0.f);
    e->mix_time_ += seconds;
    if (e->mix_time_ >= e->mixDuration) {
      retired_.push_back(from);
      e->mixing_from_ = nullptr;
    }
  }
  float t0 = e->track_time_, t1 = t0 + seconds * std::max(e->timeScale, 0.f);
  e->track_time_ = t1;
  if (t1 > 0 && t1 > t0) QueueKeyedEvents(*e, std::max(t0, 0.f), t1);
  // A queued entry takes over at its delay, carrying on the time past it.
  for (int guard = 0; e->next_ && e->track_time_ >= e->next_->delay_ && guard < 8; ++guard) {
    // At most eight entries take over in one update; the rest of a chain of very short ones waits
    // for the next.
    TrackEntry* next = e->next_;
    // Detached first, because Start retires whatever the old entry still has queued, and that
    // would include `next`.
    e->next_ = nullptr;
    float over = e->track_time_ - next->delay_;
    Start(track, next, false);
    next->track_time_ = over;
    if (over > 0) QueueKeyedEvents(*next, 0, over);
    e = next;
  }
}

void AnimationState::Update(float seconds) {
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (!(seconds > 0)) return;
  seconds *= std::max(timeScale, 0.f);
  for (int i = 0; i < int(tracks_.size()); ++i) Advance(i, seconds);
}

void AnimationState::ApplyTrack(Skeleton& skeleton, const TrackEntry& entry) {
  entry.animation_->Apply(skeleton, entry.animationTime());
}

void AnimationState::Apply(Skeleton& skeleton) {
  // Track data is stored by bone and slot index, which means nothing on a skeleton made from other
  // data.
  if (skeleton.sharedData() != data_) return;
  // Every bone starts from the setup pose, so bone values set by hand before this call are lost.
  skeleton.SetBonesToSetupPose();
  std::vector<Slot>& all_slots = skeleton.slots();
  for (size_t i = 0; i < all_slots.size(); ++i)
    if (keyed_slots_[i]) {
      all_slots[i].color = all_slots[i].data->color;
      all_slots[i].attachment = skeleton.GetAttachment(int(i), all_slots[i].data->attachment);
    }
  for (const Track& track : tracks_) {
    const TrackEntry* e = track.current;
    if (!e || e->track_time_ < 0) continue;  // a queued start still waiting
    const TrackEntry* from = e->mixing_from_;
    // No fade, or a finished one: the entry applies in full. This also keeps a zero mixDuration
    // out of the division below.
    if (!from || e->mixDuration <= 0 || e->mix_time_ >= e->mixDuration) {
      ApplyTrack(skeleton, *e);
      continue;
    }
    // Both poses over what the lower tracks left, then blended bone by bone.
    std::vector<Bone>& bones = skeleton.bones();
    std::vector<Slot>& slots = skeleton.slots();
    base_bones_ = bones;
    base_slots_ = slots;
    ApplyTrack(skeleton, *from);
    from_bones_ = bones;
    from_slots_ = slots;
    bones = base_bones_;
    slots = base_slots_;
    ApplyTrack(skeleton, *e);
    // The new pose's share: 0.1 seconds into a fade of 0.4 it is 0.25.
    float m = e->mix_time_ / e->mixDuration;
    for (size_t i = 0; i < bones.size(); ++i) {
      const Bone& f = from_bones_[i];
      Bone& b = bones[i];
      b.x = Mix(f.x, b.x, m);
      b.y = Mix(f.y, b.y, m);
      b.rotation = AngleMix(f.rotation, b.rotation, m);
      b.scaleX = Mix(f.scaleX, b.scaleX, m);
      b.scaleY = Mix(f.scaleY, b.scaleY, m);
    }
    // Only colours blend. The attachment is the one the new entry shows, or what the lower tracks
    // left, from the start of the fade.
    for (size_t i = 0; i < slots.size(); ++i) {
      Color f = from_slots_[i].color, c = slots[i].color;
      slots[i].color = {Mix(f.r, c.r, m), Mix(f.g, c.g, m), Mix(f.b, c.b, m), Mix(f.a, c.a, m)};
    }
  }
}

int AnimationState::AddListener(Listener listener) {
  // Each listener has its own allocation so that it stays in place if a listener adds another and
  // the list grows in the middle of a call.
  listeners_.push_back(
      std::make_unique<ListenerSlot>(ListenerSlot{next_listener_, std::move(listener)}));
  return next_listener_++;
}

// During delivery the listener is only marked with id 0, since it may be removing itself and its
// function must outlive the call. DeliverEvents erases it afterwards.
void AnimationState::RemoveListener(int id) {
  for (auto& l : listeners_)
    if (l->id == id) l->id = 0;
  if (!delivering_now_) std::erase_if(listeners_, [](auto& l) { return l->id == 0; });
}

// A call from inside a listener does nothing. An exception from a listener is logged and the
// others still hear the event.
void AnimationState::DeliverEvents() {
  if (delivering_now_) return;
  delivering_now_ = true;
  // Listeners may start or clear tracks, which queues more events; those land in the emptied
  // queue_ and wait for the next delivery.
  delivering_.swap(queue_);
  size_t listeners = listeners_.size();  // ones added meanwhile hear the next delivery
  for (const TrackEvent& event : delivering_)
    for (size_t i = 0; i < listeners; ++i) {
      ListenerSlot* l = listeners_[i].get();
      if (l->id == 0) continue;
      try {
        l->fn(event);
      } catch (...) {
        log::CurrentException("skeleton " + data_->name + " event listener");
      }
    }
  delivering_.clear();
  delivering_now_ = false;
  std::erase_if(listeners_, [](auto& l) { return l->id == 0; });
  Recycle();
}

// Frees retired entries once no waiting event names them. It looks at queue_ alone, so it must run
// after the delivered batch is done with.
void AnimationState::Recycle() {
  for (size_t i = 0; i < retired_.size();) {
    TrackEntry* e = retired_[i];
    bool named = std::any_of(queue_.begin(), queue_.end(),
                             [e](const TrackEvent& ev) { return ev.entry == e; });
    if (named) {
      ++i;
      continue;
    }
    free_entries_.push_back(e);
    // The last entry moves into the gap, so i stays put to check that one too.
    retired_[i] = retired_.back();
    retired_.pop_back();
  }
}

}  // namespace eng
