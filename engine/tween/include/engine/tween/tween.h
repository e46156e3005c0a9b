// Handles to running tweens and sequences: chainable settings, callbacks, playback control
// and queries. A handle tests inactive once its tween was killed; every call on an inactive
// handle does nothing, so handles may be kept after their tween ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/tween/ease.h"

namespace eng {

class Object;

// How a looping tween starts its next loop.
enum class LoopType {
  Restart,      // from the start value again
  Yoyo,         // backwards, then forwards again
  Incremental,  // on from where the last loop ended (sequences restart instead)
};

// The clock a tween runs on.
enum class TweenClock {
  Scaled,    // game time: stops while the time scale is 0
  Unscaled,  // real time: runs while the game is paused
  Fixed,     // the physics step: advances once per fixed step
};

namespace tween_detail {

struct Ref {
  uint32_t index = 0;  // 0 is never a tween
  uint32_t generation = 0;
  bool operator==(const Ref&) const = default;
};

enum class Event { Start, Play, Pause, Update, StepComplete, Complete, Kill };

void SetEase(Ref r, Ease ease);
void SetLoops(Ref r, int loops, LoopType type);
void SetDelay(Ref r, float seconds);
void SetClock(Ref r, TweenClock clock);
void SetRelative(Ref r, bool relative);
void SetFrom(Ref r, bool relative);
void SetId(Ref r, int id);
void SetId(Ref r, std::string_view id);
void SetTarget(Ref r, const Object* target);
void SetAutoKill(Ref r, bool auto_kill);
void SetCallback(Ref r, Event event, std::function<void()> fn);

}  // namespace tween_detail

// Queries and control shared by tweens and sequences.
class TweenBase {
 public:
  // Alive: not killed (a completed tween with auto-kill off stays active).
  bool IsActive() const;
  // Active, not paused and not yet complete.
  bool IsPlaying() const;
  bool IsComplete() const;
  // Seconds played since the delay ended; with `include_loops` false, within this loop.
  float Elapsed(bool include_loops = true) const;
  // Seconds of one loop, or of all loops (infinite when endless).
  float Duration(bool include_loops = true) const;
  int CompletedLoops() const;

  void Play();
  void Pause();
  // Back to the start (and its delay, with `include_delay`), playing.
  void Restart(bool include_delay = true);
  // Straight to the end (an endless tween to the end of its loop), firing the completion.
  void Complete();
  // To `seconds` into the loops, skipping the delay and the callbacks on the way.
  void Goto(float seconds, bool and_play = false);
  // Ends the tween, first sending it to its end when `complete`.
  void Kill(bool complete = false);

  // For routines: waits until the tween completes or is killed.
  // `co_await tween.WaitForCompletion();` or return it from IEnumerator::Current().
  Yield WaitForCompletion() const;

  tween_detail::Ref ref() const { return ref_; }
  bool operator==(const TweenBase& o) const { return ref_ == o.ref_; }

 protected:
  TweenBase() = default;
  explicit TweenBase(tween_detail::Ref r) : ref_(r) {}
  tween_detail::Ref ref_;
};

// The chainable settings; set them before the tween starts (the frame it was made).
template <class Self>
class TweenSettingsOf : public TweenBase {
 public:
  Self& SetEase(Ease ease) { return Do(tween_detail::SetEase, ease); }
  // `loops` -1 runs without end; a loop of a Yoyo tween is one way.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    tween_detail::SetLoops(ref_, loops, type);
    return self();
  }
  Self& SetDelay(float seconds) { return Do(tween_detail::SetDelay, seconds); }
  Self& SetUpdate(TweenClock clock) { return Do(tween_detail::SetClock, clock); }
  // The end value counts from the start value: end = start + given.
  Self& SetRelative(bool relative = true) { return Do(tween_detail::SetRelative, relative); }
  // Plays from the given value to the current one, jumping to the given value at once.
  Self& From(bool relative = false) { return Do(tween_detail::SetFrom, relative); }
  Self& SetId(int id) { return Do<int>(tween_detail::SetId, id); }
  Self& SetId(std::string_view id) { return Do<std::string_view>(tween_detail::SetId, id); }
  // The object the tween animates: for kill and pause by target, and dropped with it.
  Self& SetTarget(const Object* target) { return Do(tween_detail::SetTarget, target); }
  // Off: the tween stays active when complete, so it can be restarted.
  Self& SetAutoKill(bool auto_kill) { return Do(tween_detail::SetAutoKill, auto_kill); }

  // Once, when the tween first plays after its delay.
  Self& OnStart(std::function<void()> fn) { return On(tween_detail::Event::Start, fn); }
  // Each time it starts or resumes playing.
  Self& OnPlay(std::function<void()> fn) { return On(tween_detail::Event::Play, fn); }
  Self& OnPause(std::function<void()> fn) { return On(tween_detail::Event::Pause, fn); }
  // After every step that moved it.
  Self& OnUpdate(std::function<void()> fn) { return On(tween_detail::Event::Update, fn); }
  // At the end of each loop.
  Self& OnStepComplete(std::function<void()> fn) {
    return On(tween_detail::Event::StepComplete, fn);
  }
  Self& OnComplete(std::function<void()> fn) { return On(tween_detail::Event::Complete, fn); }
  // When killed by any means, after completion with auto-kill too; not when its target
  // was destroyed (the callback could reach what died with it).
  Self& OnKill(std::function<void()> fn) { return On(tween_detail::Event::Kill, fn); }

 protected:
  using TweenBase::TweenBase;

 private:
  Self& self() { return static_cast<Self&>(*this); }
  template <class A>
  Self& Do(void (*set)(tween_detail::Ref, A), A value) {
    set(ref_, value);
    return self();
  }
  Self& On(tween_detail::Event event, std::function<void()>& fn) {
    tween_detail::SetCallback(ref_, event, std::move(fn));
    return self();
  }
};

class Tween final : public TweenSettingsOf<Tween> {
 public:
  Tween() = default;
  explicit Tween(tween_detail::Ref r) : TweenSettingsOf(r) {}
};

// Tweens, callbacks and pauses on one timeline. Build it in the frame it was made; the
// tweens added to it are played by it and can no longer be controlled on their own.
class Sequence final : public TweenSettingsOf<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(tween_detail::Ref r) : TweenSettingsOf(r) {}
  operator Tween() const { return Tween(ref_); }

  // At the end of the timeline.
  Sequence& Append(const TweenBase& tween);
  // At the start of the last tween, callback or interval added.
  Sequence& Join(const TweenBase& tween);
  // At `seconds` from the start of the timeline.
  Sequence& Insert(float seconds, const TweenBase& tween);
  // At the start, moving everything else later by the tween's length.
  Sequence& Prepend(const TweenBase& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float seconds, std::function<void()> fn);
};

}  // namespace eng
