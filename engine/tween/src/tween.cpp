/*
 * Implements the handles through which callers set up, sequence and control tweens. Each call
 * looks up its Ref in the Store and does nothing when the tween is gone. Loops, delay, From and
 * relative must be set before the tween starts, and a tween must join a sequence before either of
 * them starts. From then on only the top-level sequence can be controlled. Moving through time is
 * left to StartUp, MoveTo, Rewind and Finish, which may run user code, so the killed flag is
 * checked after them.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "tween_store.h"

namespace eng {
namespace tween_detail {
namespace {

Store& S() { return Store::Get(); }

// The record of a handle that may still be set up: alive and not yet playing.
Slot* Unstarted(Ref r, const char* what) {
  Slot* s = S().Find(r);
  // A dead handle gives null without a word; only a tween that has started is worth a warning.
  if (s && s->started) {
    log::Warning(std::string("Tweens: ") + what + " ignored on a tween that already started");
    return nullptr;
  }
  return s;
}

// The record of a handle controlled on its own: alive and not inside a sequence.
Slot* Root(Ref r, const char* what) {
  Slot* s = S().Find(r);
  if (s && s->parent != kNone) {
    log::Warning(std::string("Tweens: ") + what +
                 " ignored on a tween inside a sequence; control the sequence");
    return nullptr;
  }
  return s;
}

// NaN, infinity and negative times all become 0.
float Seconds(float s) { return std::isfinite(s) ? std::max(0.f, s) : 0.f; }

// Applies a From tween's start value: the given one, or the current one plus it.
void ApplyFrom(uint32_t index) {
  Slot& s = S().At(index);
  // SetFrom has put the current value in `end`. With a current 10 and a given 3, the tween runs
  // from 3 to 10, or from 13 to 10 when relative. The start is written at once, so the object
  // jumps there during set-up, before the first step.
  for (int c = 0; c < 4; ++c) s.start.v[c] = s.relative ? s.end.v[c] + s.given.v[c] : s.given.v[c];
  WriteValue(index, s.start);
}

}  // namespace

void SetEase(Ref r, Ease ease) {
  if (Slot* s = S().Find(r)) s->ease = ease;
}

void SetLoops(Ref r, int loops, LoopType type) {
  Slot* s = Unstarted(r, "SetLoops");
  if (!s) return;
  // Add has already counted the loops into the sequence's length and the places of later tweens,
  // so a change now would no longer match them.
  if (s->parent != kNone) {
    log::Warning("Tweens: set the loops of a tween before adding it to a sequence");
    return;
  }
  // Any negative count means endless and is stored as -1; 0 becomes 1.
  s->loops = loops < 0 ? -1 : std::max(loops, 1);
  s->loop_type = type;
}

void SetDelay(Ref r, float seconds) {
  Slot* s = Unstarted(r, "SetDelay");
  // Both checks are needed: a tween in a sequence may not have started yet, but its delay is
  // already part of its start time there.
  if (!s || !Root(r, "SetDelay")) return;
  s->delay = Seconds(seconds);
  s->delay_elapsed = 0;
  s->delay_done = s->delay <= 0;
}

void SetClock(Ref r, TweenClock clock) {
  if (Slot* s = S().Find(r)) s->clock = clock;
}

void SetRelative(Ref r, bool relative) {
  Slot* s = Unstarted(r, "SetRelative");
  // An unchanged flag returns early, so the start value is not written a second time.
  if (!s || s->relative == relative) return;
  s->relative = relative;
  if (s->from) ApplyFrom(r.index);
}

void SetFrom(Ref r, bool relative) {
  Slot* s = Unstarted(r, "From");
  if (!s) return;
  // Calls and sequences have no value to read, and a punch takes its end from its start. A second
  // From would take the start value just written for the end.
  if (std::holds_alternative<std::monostate>(s->access) || s->punch || s->from) {
    log::Warning("Tweens: From applies once, to a tween of a value");
    return;
  }
  Values now;
  // False means that the target is dead or the getter threw; the tween has then been dropped and
  // must not be touched.
  if (!ReadValue(r.index, now)) return;
  s->from = true;
  s->relative = relative;
  s->end = now;
  ApplyFrom(r.index);
}

void SetId(Ref r, int id) {
  if (Slot* s = S().Find(r)) {
    s->has_int_id = true;
    s->int_id = id;
  }
}

void SetId(Ref r, std::string_view id) {
  if (Slot* s = S().Find(r)) s->string_id = id;
}

void SetTarget(Ref r, const Object* target) {
  if (Slot* s = S().Find(r)) s->target = target;
}

void SetAutoKill(Ref r, bool auto_kill) {
  if (Slot* s = S().Find(r)) s->auto_kill = auto_kill;
}

void SetCallback(Ref r, Event event, std::function<void()> fn) {
  Slot* s = S().Find(r);
  if (!s) return;
  switch (event) {
    case Event::Start:
      s->on_start = std::move(fn);
      break;
    case Event::Play:
      s->on_play = std::move(fn);
      break;
    case Event::Pause:
      s->on_pause = std::move(fn);
      break;
    case Event::Update:
      s->on_update = std::move(fn);
      break;
    case Event::StepComplete:
      s->on_step_complete = std::move(fn);
      break;
    case Event::Complete:
      s->on_complete = std::move(fn);
      break;
    case Event::Kill:
      s->on_kill = std::move(fn);
      break;
  }
}

// Returns whether anything changed. Before the first step `on_play` is held back, because StartUp
// calls it; calling it here as well would report it twice.
bool PlayRoot(uint32_t index) {
  Slot& s = S().At(index);
  if (s.playing || s.complete) return false;
  Store::Batch batch;
  s.playing = true;
  if (s.started) Call(s.on_play);
  return true;
}

// Unlike `on_play`, `on_pause` is called even if the tween has not started yet.
bool PauseRoot(uint32_t index) {
  Slot& s = S().At(index);
  if (!s.playing || s.complete) return false;
  Store::Batch batch;
  s.playing = false;
  Call(s.on_pause);
  return true;
}

namespace {

// A sequence that can still take tweens: alive, at the top level and not started.
Slot* Building(Ref r) {
  Slot* s = S().Find(r);
  if (!s || !s->is_sequence) return nullptr;
  if (s->started || s->parent != kNone) {
    log::Warning("Tweens: a sequence takes tweens only before it starts and at the top level");
    return nullptr;
  }
  return s;
}

// Keeps the children sorted by start time, as RunChildren needs. upper_bound puts a new child
// after those with the same start, so they run in the order they were added.
void Place(Slot& seq, Child child) {
  auto at = std::upper_bound(seq.children.begin(), seq.children.end(), child.start,
                             [](float t, const Child& c) { return t < c.start; });
  seq.children.insert(at, std::move(child));
}

// Also resets `last_added_at`, so a Join after PrependInterval starts at 0.
void Shift(Slot& seq, float seconds) {
  for (Child& c : seq.children) c.start += seconds;
  seq.duration += seconds;
  seq.last_added_at = 0;
}

// Takes a tween into a sequence at `at`, its delay included. Appending to a sequence of 2 seconds
// a tween with delay 0.5, duration 1 and 2 loops gives a length of 2.5: the child starts at 2.5,
// the sequence grows to 4.5 and `last_added_at` is 2, so a following Join starts beside the delay,
// not after it.
void Add(Ref seq_ref, float at, Ref tween_ref, bool prepend) {
  Slot* seq = Building(seq_ref);
  if (!seq) return;
  Slot* t = S().Find(tween_ref);
  // Since the sequence itself has no parent, refusing it as its own child is enough to keep the
  // parent links free of cycles, which RootOf relies on to end.
  if (!t || t == seq || t->parent != kNone || t->started) {
    log::Warning(
        "Tweens: a sequence takes only a new tween of its own (not started, in no other "
        "sequence)");
    return;
  }
  // An endless length is infinite and would make the sequence infinite too.
  if (t->loops < 0) {
    log::Warning("Tweens: an endless tween inside a sequence plays one loop");
    t->loops = 1;
  }
  float length = t->delay + FullDuration(*t);
  if (prepend) {
    // The present children move first, to make room at the front.
    Shift(*seq, length);
    at = 0;
  }
  at = Seconds(at);
  t->parent = seq_ref.index;
  t->playing = true;
  Place(*seq, {at + t->delay, tween_ref.index, nullptr});
  // The delay now lives in the child's start time; left in place, it would be counted twice.
  t->delay = 0;
  t->delay_done = true;
  seq->duration = std::max(seq->duration, at + length);
  seq->last_added_at = at;
  Store::Batch compact;  // takes the tween off the top level
}

}  // namespace
}  // namespace tween_detail

using namespace tween_detail;

bool TweenBase::IsActive() const { return S().Find(ref_) != nullptr; }

// Inside a sequence the root decides, so a child that has not been reached yet counts as playing
// while the sequence runs.
bool TweenBase::IsPlaying() const {
  Slot* s = S().Find(ref_);
  if (!s) return false;
  const Slot& root = S().At(RootOf(ref_.index));
  return root.playing && !root.complete && !s->complete;
}

bool TweenBase::IsComplete() const {
  Slot* s = S().Find(ref_);
  return s && s->complete;
}

// `loop` counts from 0: in loop 2 of a 1.5 second tween, 0.5 seconds in, the total is 3.5.
float TweenBase::Elapsed(bool include_loops) const {
  Slot* s = S().Find(ref_);
  if (!s || !s->started) return 0;
  return include_loops ? float(s->loop) * s->duration + s->local : s->local;
}

float TweenBase::Duration(bool include_loops) const {
  Slot* s = S().Find(ref_);
  if (!s) return 0;
  return include_loops ? FullDuration(*s) : s->duration;
}

int TweenBase::CompletedLoops() const {
  Slot* s = S().Find(ref_);
  if (!s || !s->started) return 0;
  if (s->complete) return s->loops < 0 ? int(s->loop) + 1 : s->loops;
  // A step that lands on a loop's end stays there with `local` equal to the duration, and that
  // loop counts as completed.
  return int(s->loop) + (s->duration > 0 && s->local >= s->duration ? 1 : 0);
}

void TweenBase::Play() {
  if (Root(ref_, "Play")) PlayRoot(ref_.index);
}

void TweenBase::Pause() {
  if (Root(ref_, "Pause")) PauseRoot(ref_.index);
}

// A tween that has started keeps the start and end values it read then; it is not read again.
void TweenBase::Restart(bool include_delay) {
  Slot* s = Root(ref_, "Restart");
  if (!s) return;
  Store::Batch batch;
  if (s->started) Rewind(ref_.index);
  // Rewind writes values, and a dead target or a throwing setter drops the tween.
  if (s->killed) return;
  s->complete = false;
  s->playing = true;
  if (include_delay) {
    s->delay_elapsed = 0;
    s->delay_done = s->delay <= 0;
  }
  // If it has not started, StartUp will make this call on the first step.
  if (s->started) Call(s->on_play);
}

void TweenBase::Complete() {
  if (Root(ref_, "Complete")) S().Complete(ref_.index);
}

// Seeks without calling the callbacks on the way, though a first start still calls `on_start` and
// the end still calls `on_complete`. With 3 loops of 2 seconds, 5 gives loop 2 at 1 second, while
// 6 or more gives loop 2 at its end.
void TweenBase::Goto(float seconds, bool and_play) {
  Slot* s = Root(ref_, "Goto");
  if (!s) return;
  Store::Batch batch;
  s->delay_done = true;
  if (!StartUp(ref_.index, false)) return;
  if (s->duration <= 0) {
    S().Complete(ref_.index);
    return;
  }
  seconds = Seconds(seconds);
  int64_t loop;
  float local;
  if (s->loops >= 0 && seconds >= FullDuration(*s)) {
    loop = s->loops - 1;
    local = s->duration;
  } else {
    loop = int64_t(seconds / s->duration);
    local = std::clamp(seconds - float(loop) * s->duration, 0.f, s->duration);
  }
  // Going back means rewinding to the start and moving forward again, so sequence children are
  // replayed in order.
  if (loop < s->loop || (loop == s->loop && local < s->local)) Rewind(ref_.index);
  if (!s->killed) MoveTo(ref_.index, loop, local, true);
  if (s->killed) return;
  s->playing = and_play;
  // MoveTo leaves finishing to its caller when silent.
  if (AtEnd(*s))
    Finish(ref_.index);
  else
    s->complete = false;
}

void TweenBase::Kill(bool complete) {
  if (Root(ref_, "Kill")) S().Kill(ref_.index, complete);
}

namespace {
// Waits by handle, so a tween that is killed ends the wait just as a completed one does.
class CompletionWait final : public IEnumerator {
 public:
  explicit CompletionWait(Ref r) : ref_(r) {}
  bool MoveNext() override {
    Slot* s = S().Find(ref_);
    return s && !s->complete;
  }

 private:
  Ref ref_;
};
}  // namespace

Yield TweenBase::WaitForCompletion() const {
  return Yield::Nested(std::make_shared<CompletionWait>(ref_));
}

// The length is read here, but Add makes the checks, so a refused tween leaves the sequence as it
// was.
Sequence& Sequence::Append(const TweenBase& tween) {
  if (Slot* s = S().Find(ref_)) Add(ref_, s->duration, tween.ref(), false);
  return *this;
}

Sequence& Sequence::Join(const TweenBase& tween) {
  if (Slot* s = S().Find(ref_)) Add(ref_, s->last_added_at, tween.ref(), false);
  return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenBase& tween) {
  Add(ref_, seconds, tween.ref(), false);
  return *this;
}

Sequence& Sequence::Prepend(const TweenBase& tween) {
  Add(ref_, 0, tween.ref(), true);
  return *this;
}

// The start of the gap becomes the place for Join: after a 1 second interval on a 2 second
// sequence, Join starts at 2 and Append at 3.
Sequence& Sequence::AppendInterval(float seconds) {
  if (Slot* s = Building(ref_)) {
    s->last_added_at = s->duration;
    s->duration += Seconds(seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (Slot* s = Building(ref_)) Shift(*s, Seconds(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Slot* s = S().Find(ref_)) InsertCallback(s->duration, std::move(fn));
  return *this;
}

// A child without a slot marks a callback. One placed past the end lengthens the sequence up to
// its time.
Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
  if (Slot* s = Building(ref_)) {
    seconds = Seconds(seconds);
    Place(*s, {seconds, kNone, std::move(fn)});
    s->duration = std::max(s->duration, seconds);
    s->last_added_at = seconds;
  }
  return *this;
}

}  // namespace eng
