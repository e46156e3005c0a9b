/*
 * Makes tweens and acts on many of them at once. The factories take a record from the Store, fill
 * it in and return a handle; the Store's passes do the playing. The bulk calls go through
 * ForRoots, which offers the live top-level tweens to a function and counts those it accepts.
 * Where Matches does the choosing, a match inside a sequence selects the whole sequence, which
 * counts once.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "tween_store.h"

namespace eng::Tweens {
namespace {

using tween_detail::Slot;
using tween_detail::Store;

Store& S() { return Store::Get(); }

// Negative, infinite and NaN times all become 0.
float Seconds(float s) { return std::isfinite(s) ? std::max(0.f, s) : 0.f; }

// Whether the tween or any tween inside it passes `pred`.
template <class Pred>
bool Matches(const Slot& s, const Pred& pred) {
  if (pred(s)) return true;
  for (const auto& c : s.children)
    if (c.slot != tween_detail::kNone && Matches(S().At(c.slot), pred)) return true;
  return false;
}

// Runs `f` on each live top-level tween; counts the ones it reports as reached.
template <class F>
int ForRoots(F&& f) {
  // Kills made by `f` only mark records while the batch is open, so the list keeps its order.
  // Tweens added by callbacks lie past `n` and are not visited.
  Store::Batch batch;
  const auto& roots = S().roots();
  int count = 0;
  for (size_t i = 0, n = roots.size(); i < n; ++i) {
    uint32_t index = roots[i];
    Slot& s = S().At(index);
    if (!s.killed && s.parent == tween_detail::kNone && f(index, s)) ++count;
  }
  return count;
}

auto ByTarget(const Object* target) {
  // Compares ids rather than pointers. Index 0 matches nothing, so a null target does not select
  // the tweens that have no target.
  ObjectId id = target ? target->id() : ObjectId{};
  return [id](const Slot& s) { return id.index != 0 && s.target.id() == id; };
}

int KillWhere(auto pred, bool complete) {
  return ForRoots([&](uint32_t index, Slot& s) {
    if (!Matches(s, pred)) return false;
    S().Kill(index, complete);
    return true;
  });
}

}  // namespace

void Setup(const TweenSettings& settings) {
  TweenSettings& s = S().settings();
  s = settings;
  s.tween_capacity = std::max(0, s.tween_capacity);
  s.sequence_capacity = std::max(0, s.sequence_capacity);
  // Reserve only adds records, so smaller capacities than before release nothing. Tweens already
  // made keep the ease and auto-kill setting copied in Create.
  S().Reserve(s.tween_capacity, s.sequence_capacity);
}

const TweenSettings& settings() { return S().settings(); }

// std::type_identity_t keeps T from being deduced from the functions, so lambdas can be passed: T
// comes from `end` or is named by the caller.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float seconds) {
  if (!getter || !setter) {
    log::Warning("Tweens: a tween needs both a getter and a setter");
    return {};
  }
  uint32_t index = S().Create(false);
  Slot& s = S().At(index);
  s.access = tween_detail::Access<T>{std::move(getter), std::move(setter)};
  s.given = tween_detail::ToValues(end);
  s.duration = Seconds(seconds);
  return Tween(S().RefOf(index));
}

template <class T>
Tween Punch(std::type_identity_t<std::function<T()>> getter,
            std::type_identity_t<std::function<void(T)>> setter, T amount, float seconds,
            float vibrato, float elasticity) {
  Tween t = To<T>(std::move(getter), std::move(setter), amount, seconds);
  // Null when To refused a missing function and returned an empty handle.
  if (Slot* s = S().Find(t.ref())) {
    s->punch = true;
    s->ease = Ease::Linear;
    // vibrato counts swings per second: 10 over 0.5 s gives 5. At least one swing is kept, so 1
    // over 0.3 s, which rounds to 0, gives 1. The upper limit is applied before rounding so that a
    // huge product still fits an int.
    float swings = std::isfinite(vibrato) ? vibrato * s->duration : 1.f;
    s->swings = std::max(1, int(std::lround(std::min(swings, 1e6f))));
    s->elasticity = std::isfinite(elasticity) ? std::clamp(elasticity, 0.f, 1.f) : 1.f;
  }
  return t;
}

// The template bodies are in this file, so other files can link only against the types listed
// here. A new type also needs a ToValues overload and an alternative in Accessor.
#define FIELDSHOT_TWEEN_VALUE(T)                                                \
  template Tween To<T>(std::type_identity_t<std::function<T()>>,                \
                       std::type_identity_t<std::function<void(T)>>, T, float); \
  template Tween Punch<T>(std::type_identity_t<std::function<T()>>,             \
                          std::type_identity_t<std::function<void(T)>>, T, float, float, float);
FIELDSHOT_TWEEN_VALUE(float)
FIELDSHOT_TWEEN_VALUE(Vec2)
FIELDSHOT_TWEEN_VALUE(Vec3)
FIELDSHOT_TWEEN_VALUE(Color)
#undef FIELDSHOT_TWEEN_VALUE

Tween DelayedCall(float seconds, std::function<void()> fn, bool ignore_time_scale) {
  // The wait is the length of a tween that has no accessor. Completing it early runs `fn` at once;
  // killing it without completing drops `fn`.
  uint32_t index = S().Create(false);
  Slot& s = S().At(index);
  s.duration = Seconds(seconds);
  s.ease = Ease::Linear;
  s.clock = ignore_time_scale ? TweenClock::Unscaled : TweenClock::Scaled;
  s.on_complete = std::move(fn);
  return Tween(S().RefOf(index));
}

Sequence NewSequence() {
  uint32_t index = S().Create(true);
  return Sequence(S().RefOf(index));
}

int Kill(const Object* target, bool complete) { return KillWhere(ByTarget(target), complete); }

int Kill(const Transform& target, bool complete) { return Kill(target.gameObject(), complete); }

int KillById(int id, bool complete) {
  return KillWhere([id](const Slot& s) { return s.has_int_id && s.int_id == id; }, complete);
}

int KillById(std::string_view id, bool complete) {
  return KillWhere([id](const Slot& s) { return !s.string_id.empty() && s.string_id == id; },
                   complete);
}

int KillAll(bool complete) {
  return ForRoots([&](uint32_t index, Slot&) {
    S().Kill(index, complete);
    return true;
  });
}

int Complete(const Object* target) {
  auto pred = ByTarget(target);
  return ForRoots([&](uint32_t index, Slot& s) {
    // Completed tweens that were not auto-killed are still listed; they are not counted again.
    if (s.complete || !Matches(s, pred)) return false;
    S().Complete(index);
    return true;
  });
}

int CompleteAll() {
  return ForRoots([&](uint32_t index, Slot& s) {
    if (s.complete) return false;
    S().Complete(index);
    return true;
  });
}

int Pause(const Object* target) {
  auto pred = ByTarget(target);
  return ForRoots(
      [&](uint32_t index, Slot& s) { return Matches(s, pred) && tween_detail::PauseRoot(index); });
}

int Play(const Object* target) {
  auto pred = ByTarget(target);
  return ForRoots(
      [&](uint32_t index, Slot& s) { return Matches(s, pred) && tween_detail::PlayRoot(index); });
}

int PauseAll(std::vector<Tween>* paused) {
  return ForRoots([&](uint32_t index, Slot&) {
    if (!tween_detail::PauseRoot(index)) return false;
    // Only tweens that this call paused are added, so playing the list again leaves those paused
    // earlier as they were.
    if (paused) paused->push_back(Tween(S().RefOf(index)));
    return true;
  });
}

int PlayAll() {
  return ForRoots([](uint32_t index, Slot&) { return tween_detail::PlayRoot(index); });
}

bool IsTweening(const Object* target) {
  auto pred = ByTarget(target);
  // Paused and completed tweens count too, as long as they are not killed.
  return ForRoots([&](uint32_t, Slot& s) { return Matches(s, pred); }) > 0;
}

int ActiveCount() {
  return ForRoots([](uint32_t, Slot&) { return true; });
}

// Unlike KillAll, runs no kill callbacks.
void Clear() { S().KillAllQuietly(); }

}  // namespace eng::Tweens
