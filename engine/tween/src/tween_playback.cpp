// Moving tweens through time: loops, sequences with their callbacks, values and punches.
#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tween_store.h"

namespace eng::tween_detail {
namespace {

template <class T>
T FromValues(const Values& v) {
  if constexpr (std::is_same_v<T, float>) return v.v[0];
  if constexpr (std::is_same_v<T, Vec2>) return {v.v[0], v.v[1]};
  if constexpr (std::is_same_v<T, Vec3>) return {v.v[0], v.v[1], v.v[2]};
  if constexpr (std::is_same_v<T, Color>) return {v.v[0], v.v[1], v.v[2], v.v[3]};
}

Store& S() { return Store::Get(); }

// An endless tween has no last loop, so 0 stands in for it.
int64_t LastLoop(const Slot& t) { return t.loops < 0 ? 0 : t.loops - 1; }

void Span(uint32_t index, float from, float to, bool silent);
void RunChildren(uint32_t index, float a, float b, bool silent);

// Puts a tween inside a sequence at `p` seconds into its own loops.
void Place(uint32_t index, float p, bool silent) {
  Slot& t = S().At(index);
  if (!StartUp(index, silent)) return;
  int64_t loop;
  float local;
  // The end belongs to the last loop, not to one past it. With 2 loops of 1 second, p = 2 gives
  // loop 1 at 1 second, while p = 1 gives loop 1 at 0. Tweens of no length go to PlaceZeroLength,
  // so the division below has a positive duration.
  if (p >= FullDuration(t)) {
    loop = LastLoop(t);
    local = t.duration;
  } else {
    loop = int64_t(p / t.duration);
    local = std::clamp(p - float(loop) * t.duration, 0.f, t.duration);
  }
  // A child already in place is not written again, so a finished one does not fight later tweens
  // of the same value.
  if (loop == t.loop && local == t.local) return;
  MoveTo(index, loop, local, silent);
}

// A tween of no length inside a sequence: at its end once the sequence reached it.
void PlaceZeroLength(uint32_t index, bool reached, bool silent) {
  Slot& t = S().At(index);
  // Nothing to do if the state already matches; a child that was never started and is still not
  // reached stays unstarted.
  if (reached == t.complete && (t.started || !reached)) return;
  if (!StartUp(index, silent)) return;
  // Set before drawing, because with no duration RenderLeaf tells start from end by this flag
  // alone.
  t.complete = reached;
  t.loop = reached ? LastLoop(t) : 0;
  t.local = 0;
  if (t.is_sequence) {
    if (reached) RunChildren(index, 0, 0, silent);
  } else {
    RenderLeaf(index);
  }
  if (silent || t.killed || !reached) return;
  Call(t.on_update);
  if (!t.killed) Call(t.on_complete);
}

// Moves a sequence's timeline from `a` to `b` seconds (either way) within one loop.
void RunChildren(uint32_t index, float a, float b, bool silent) {
  // Children are given a position worked out from `b`, not a time step, so a long frame cannot
  // leave them behind. Callbacks instead need the span: forward they are due in (a, b], backward
  // in [b, a), so a callback on the border of two steps runs once.
  Slot& seq = S().At(index);
  bool forward = b >= a;
  // A callback at 0 is not inside (0, b]; this flag lets it run on the first span of a loop. It is
  // cleared before any child runs, so it serves one span.
  bool at_start = seq.fire_callbacks_at_start;
  seq.fire_callbacks_at_start = false;
  size_t n = seq.children.size();
  for (size_t k = 0; k < n && !seq.killed; ++k) {
    // Playing backwards visits the children last to first, undoing them in reverse.
    const Child& c = seq.children[forward ? k : n - 1 - k];
    if (c.slot == kNone) {
      if (silent) continue;
      bool due = forward ? (a < c.start || (at_start && c.start == a)) && c.start <= b
                         : b <= c.start && c.start < a;
      if (due) Call(c.callback);
      continue;
    }
    Slot& child = S().At(c.slot);
    float full = FullDuration(child);
    if (full <= 0) {
      PlaceZeroLength(c.slot, b >= c.start, silent);
    } else if (b < c.start) {
      // Not reached (yet, or any more when playing backwards): back at its start.
      if (child.started && (child.loop != 0 || child.local != 0)) Place(c.slot, 0, silent);
    } else {
      // Capped at the child's full length, so a step past its end still puts it exactly there.
      Place(c.slot, std::min(b - c.start, full), silent);
    }
  }
}

void Span(uint32_t index, float from, float to, bool silent) {
  Slot& t = S().At(index);
  if (!t.is_sequence) return;  // a plain tween only shows where it ends up
  // Odd Yoyo loops run the timeline mirrored: in a 3 second sequence, 0.5 to 1 becomes 2.5 to 2,
  // which RunChildren sees as moving backwards.
  if (t.loop_type == LoopType::Yoyo && (t.loop & 1)) {
    from = t.duration - from;
    to = t.duration - to;
  }
  RunChildren(index, from, to, silent);
}

// The sequence's children at the start of a new loop.
void EnterLoop(uint32_t index, bool forward) {
  Slot& t = S().At(index);
  // A Yoyo loop begins where the last one ended, so its children are already in place.
  if (!t.is_sequence || t.loop_type == LoopType::Yoyo) return;
  if (forward) {
    // Last to first, so that where several children share a value the earliest writes last and its
    // start value remains.
    for (size_t k = t.children.size(); k-- > 0;) {
      uint32_t child = t.children[k].slot;
      if (child != kNone && S().At(child).started) Rewind(child);
    }
    t.fire_callbacks_at_start = true;
  } else {
    // Entered from behind, the loop begins at its end; the children are put there without
    // callbacks.
    RunChildren(index, 0, t.duration, true);
  }
}

// An exception from a getter or setter is logged and drops the tween, so callers must stop on
// false.
template <class F>
bool Guarded(uint32_t index, const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    log::CurrentException(what);
    S().Drop(index);
    return false;
  }
}

}  // namespace

void Call(const std::function<void()>& fn) {
  if (fn) World::Guard("Tween callback", fn);
}

uint32_t RootOf(uint32_t index) {
  while (S().At(index).parent != kNone) index = S().At(index).parent;
  return index;
}

// Endless with no duration counts as 0, not infinity, so such a tween takes the zero-length path.
float FullDuration(const Slot& t) {
  if (t.loops < 0) return t.duration > 0 ? std::numeric_limits<float>::infinity() : 0;
  return t.duration * float(t.loops);
}

bool AtEnd(const Slot& t) { return t.loops >= 0 && t.loop >= t.loops - 1 && t.local >= t.duration; }

// Looks through nested sequences too: one dead target makes the whole sequence count as dead. A
// target with id index 0 means none was set and counts as alive.
bool TargetsAlive(const Slot& t) {
  if (t.target.id().index != 0 && !t.target) return false;
  for (const Child& c : t.children)
    if (c.slot != kNone && !TargetsAlive(S().At(c.slot))) return false;
  return true;
}

bool ReadValue(uint32_t index, Values& out) {
  Slot& t = S().At(index);
  if (!TargetsAlive(t)) {
    S().Drop(index);
    return false;
  }
  return Guarded(index, "Tween getter", [&] {
    std::visit(
        [&](auto& a) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>)
            out = ToValues(a.get());
        },
        t.access);
  });
}

bool WriteValue(uint32_t index, const Values& v) {
  Slot& t = S().At(index);
  // Must come before the setter, which may hold a raw pointer into the target.
  if (!TargetsAlive(t)) {
    S().Drop(index);
    return false;
  }
  return Guarded(index, "Tween setter", [&] {
    std::visit(
        [&](auto& a) {
          using A = std::decay_t<decltype(a)>;
          if constexpr (!std::is_same_v<A, std::monostate>)
            a.set(FromValues<std::decay_t<decltype(a.get())>>(v));
        },
        t.access);
  });
}

void RenderLeaf(uint32_t index) {
  Slot& t = S().At(index);
  if (std::holds_alternative<std::monostate>(t.access)) return;
  float x = t.duration > 0 ? t.local / t.duration : (t.complete ? 1.f : 0.f);
  // Progress is mirrored before easing, so the way back retraces the same curve.
  if (t.loop_type == LoopType::Yoyo && (t.loop & 1)) x = 1 - x;
  float e = EaseValue(t.ease, x);
  Values v;
  if (t.punch) {
    float f = PunchCurve(e, t.swings, t.elasticity);
    for (int c = 0; c < 4; ++c) v.v[c] = t.start.v[c] + t.given.v[c] * f;
  } else {
    // Each Incremental loop adds one whole change: from 0 to 10, loop 2 runs from 20 to 30.
    float shift = t.loop_type == LoopType::Incremental ? float(t.loop) : 0.f;
    for (int c = 0; c < 4; ++c) {
      // The ends are copied rather than computed, since start plus change can miss the end by a
      // rounding error.
      float at = e == 1 ? t.end.v[c] : e == 0 ? t.start.v[c] : t.start.v[c] + t.change.v[c] * e;
      v.v[c] = at + t.change.v[c] * shift;
    }
  }
  WriteValue(index, v);
}

// Starts a tween once; later calls only report whether it is still alive. On false the caller must
// leave the tween alone.
bool StartUp(uint32_t index, bool silent) {
  Slot& t = S().At(index);
  if (t.started) return !t.killed;
  if (!TargetsAlive(t)) {
    S().Drop(index);
    return false;
  }
  // Set before the callbacks, so set-up calls such as SetLoops made in `on_start` are refused.
  t.started = true;
  if (!std::holds_alternative<std::monostate>(t.access)) {
    // From has already fixed both start and end.
    if (!t.from) {
      Values now;
      if (!ReadValue(index, now)) return false;
      t.start = now;
      // A punch ends where it starts, so its change is 0.
      for (int c = 0; c < 4; ++c)
        t.end.v[c] = t.punch ? now.v[c] : t.relative ? now.v[c] + t.given.v[c] : t.given.v[c];
    }
    for (int c = 0; c < 4; ++c) t.change.v[c] = t.end.v[c] - t.start.v[c];
  }
  if (t.is_sequence) t.fire_callbacks_at_start = true;
  if (silent) return true;
  Call(t.on_start);
  if (!t.killed && t.parent == kNone) Call(t.on_play);
  return !t.killed;
}

// Walks loop by loop so that each end passed is reported. With a duration of 1, going from loop 0
// at 0.5 to loop 2 at 0.25 calls `on_step_complete` twice, then draws and calls `on_update` once.
// StartUp must have run before.
void MoveTo(uint32_t index, int64_t loop, float local, bool silent) {
  Slot& t = S().At(index);
  const float d = t.duration;
  bool forward = loop > t.loop || (loop == t.loop && local >= t.local);
  if (silent && !t.is_sequence) {  // nothing on the way shows
    t.loop = loop;
    t.local = local;
  }
  while (!t.killed) {
    if (t.loop == loop) {
      bool reaches_end = forward && local >= d && t.local < d;
      Span(index, t.local, local, silent);
      t.local = local;
      if (reaches_end && !silent && !t.killed) Call(t.on_step_complete);
      break;
    }
    if (forward) {
      // If the last step landed on this end, it was reported then and is not reported again.
      if (t.local < d) {
        Span(index, t.local, d, silent);
        t.local = d;
        if (!silent && !t.killed) Call(t.on_step_complete);
        if (t.killed) break;
      }
      ++t.loop;
      t.local = 0;
    } else {
      if (t.local > 0) Span(index, t.local, 0, silent);
      --t.loop;
      t.local = d;
    }
    if (!t.killed) EnterLoop(index, forward);
  }
  if (t.killed) return;
  if (!t.is_sequence) RenderLeaf(index);
  if (!silent && !t.killed) Call(t.on_update);
  if (t.killed) return;
  bool end = AtEnd(t);
  // A root is finished here unless silent. A child's flag follows its position both ways, so
  // playing backwards clears it and a later pass completes it again.
  if (t.parent == kNone) {
    if (end && !silent) Finish(index);
  } else if (end != t.complete) {
    t.complete = end;
    if (end && !silent) Call(t.on_complete);
  }
}

void MoveBy(uint32_t index, float dt) {
  Slot& t = S().At(index);
  const float d = t.duration;
  if (d <= 0) {
    // No length: straight to the end, whatever the loops.
    t.loop = LastLoop(t);
    t.local = 0;
    t.complete = true;
    if (t.is_sequence)
      RunChildren(index, 0, 0, false);
    else
      RenderLeaf(index);
    if (!t.killed) Call(t.on_step_complete);
    if (!t.killed) Call(t.on_update);
    if (!t.killed) Finish(index);
    return;
  }
  // With duration 1, local 0.75 and dt 1.25 the total is 2: two loops ahead at 0, turned below
  // into one loop ahead at its end, so that end shows for a frame before the next loop begins.
  double total = double(t.local) + dt;
  int64_t ahead = int64_t(std::floor(total / d));
  float local = float(total - double(ahead) * d);
  if (ahead > 0 && local <= 0) {  // landing on a loop's end finishes that loop
    --ahead;
    local = d;
  }
  int64_t loop = t.loop + ahead;
  // Time past the last loop is discarded.
  if (t.loops >= 0 && loop >= t.loops) {
    loop = t.loops - 1;
    local = d;
  }
  MoveTo(index, loop, std::clamp(local, 0.f, d), false);
}

// Puts a tween back at its start without calling its callbacks. One that never started has no
// start value to show, so nothing is written for it.
void Rewind(uint32_t index) {
  Slot& t = S().At(index);
  for (size_t k = t.children.size(); k-- > 0;) {
    uint32_t child = t.children[k].slot;
    if (child != kNone && S().At(child).started) Rewind(child);
  }
  t.loop = 0;
  t.local = 0;
  t.complete = false;
  if (t.is_sequence)
    t.fire_callbacks_at_start = true;
  else if (t.started)
    RenderLeaf(index);
}

void Finish(uint32_t index) {
  Slot& t = S().At(index);
  t.complete = true;
  Call(t.on_complete);
  // The callback may have killed the tween already. Without auto-kill it stays alive and complete,
  // ready for Restart.
  if (!t.killed && t.auto_kill) S().Kill(index, false);
}

}  // namespace eng::tween_detail
