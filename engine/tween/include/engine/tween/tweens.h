// The tweening library: set-up, tweens of any value through a getter and a setter, punches,
// delayed calls, sequences, and control of every running tween by target, id or all at once.
//
// Tweens advance once a frame before the per-frame callbacks (or once per physics step on
// the fixed clock), from pre-allocated pools: a running tween costs no allocation. A tween
// whose target object is destroyed is dropped quietly on its next step; its setter and its
// callbacks are never called again. A tween of 0 seconds completes on its first step.
#pragma once

#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace eng {

class Object;
class Transform;

struct TweenSettings {
  int tween_capacity = 200;  // tweens made before the pool grows
  int sequence_capacity = 10;
  // On: a tween whose target died is dropped quietly. Off: each drop is logged as a
  // warning, to find code that leaves tweens running on objects it destroys.
  bool safe_mode = true;
  bool verbose = false;  // logs pool growth and drops as information
  Ease default_ease = Ease::OutQuad;
  bool auto_kill = true;  // tweens are killed when they complete
};

namespace Tweens {

// Sizes the pools (they never shrink) and applies the settings to tweens made from now.
void Setup(const TweenSettings& settings = {});
const TweenSettings& settings();

// A tween of a float, Vec2, Vec3 or Color from its current value (read when the tween
// starts) to `end` over `seconds`.
template <class T>
Tween To(std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T end, float seconds);

// A punch: shakes a value away from where it is by up to `amount` and back, in
// `vibrato` half-swings a second, the swings back past the start scaled by `elasticity` (0..1).
template <class T>
Tween Punch(std::type_identity_t<std::function<T()>> getter,
            std::type_identity_t<std::function<void(T)>> setter, T amount, float seconds,
            float vibrato = 10, float elasticity = 1);

// Calls `fn` after `seconds` of real time (of game time with `ignore_time_scale` false).
Tween DelayedCall(float seconds, std::function<void()> fn, bool ignore_time_scale = true);

Sequence NewSequence();

// Control of every tween and sequence that animates `target` (a sequence animates the
// targets of the tweens in it), or has the id, or of all. Each returns how many it reached.
int Kill(const Object* target, bool complete = false);
int Kill(const Transform& target, bool complete = false);
int KillById(int id, bool complete = false);
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);
int Complete(const Object* target);
int CompleteAll();
int Pause(const Object* target);
int Play(const Object* target);
// Pauses every playing tween; appends the ones it paused to `paused` when given.
int PauseAll(std::vector<Tween>* paused = nullptr);
int PlayAll();
bool IsTweening(const Object* target);
// Tweens and sequences alive (a sequence counts once with the tweens in it).
int ActiveCount();
// Drops every tween without calling anything.
void Clear();

}  // namespace Tweens
}  // namespace eng
