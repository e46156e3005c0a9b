/*
 * Keeps scaled, unscaled and fixed-step time. The order within a frame is BeginFrame, then
 * FixedStepsDue, then a BeginFixedStep and EndFixedStep pair around each step. Between such a
 * pair, time() and deltaTime() answer from the fixed clock.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/process_state.h"

namespace eng::Time {
namespace {
constexpr double kFixedStep = 0.02;
constexpr double kMaxDelta = 1.0 / 3.0;

struct State {
  double time = 0, unscaled = 0, delta = 0, unscaled_delta = 0;
  double fixed_time = 0, fixed_accumulator = 0, level_start = 0;
  float scale = 1;
  int64_t frames = 0;
  bool in_fixed = false;
};

State& S() { return ProcessState::Get<State>(); }
}  // namespace

float time() {
  const State& s = S();
  return float(s.in_fixed ? s.fixed_time : s.time);
}
float unscaledTime() { return float(S().unscaled); }
float deltaTime() {
  const State& s = S();
  return float(s.in_fixed ? kFixedStep : s.delta);
}
float unscaledDeltaTime() { return float(S().unscaled_delta); }
float fixedDeltaTime() { return float(kFixedStep); }
float fixedTime() { return float(S().fixed_time); }
float timeScale() { return S().scale; }
// Negative scales become 0, so game time can stop but not run backwards.
void SetTimeScale(float scale) { S().scale = std::max(0.f, scale); }
float maximumDeltaTime() { return float(kMaxDelta); }
float realtimeSinceStartup() { return float(S().unscaled); }
float timeSinceLevelLoad() {
  const State& s = S();
  return float(s.time - s.level_start);
}
int64_t frameCount() { return S().frames; }
bool inFixedTimeStep() { return S().in_fixed; }

namespace internal {
// The cap applies before the scale: a 0.5 s frame adds 0.5 to unscaled time, but 1/3 to game time
// at scale 1 and 2/3 at scale 2.
void BeginFrame(double unscaled_dt) {
  State& s = S();
  unscaled_dt = std::max(0.0, unscaled_dt);
  ++s.frames;
  s.unscaled_delta = unscaled_dt;
  s.unscaled += unscaled_dt;
  // A long hitch counts as at most kMaxDelta of game time, so catch-up stays bounded.
  s.delta = std::min(unscaled_dt, kMaxDelta) * s.scale;
  s.time += s.delta;
  s.fixed_accumulator += s.delta;
}

int FixedStepsDue() {
  const State& s = S();
  // A small tolerance keeps 0.02 s frames at exactly one step despite rounding.
  int n = int((s.fixed_accumulator + 1e-9) / kFixedStep);
  return std::max(0, n);
}

void BeginFixedStep() {
  State& s = S();
  s.in_fixed = true;
  s.fixed_accumulator -= kFixedStep;
}

void EndFixedStep() {
  State& s = S();
  // Advanced at the end, so a step sees the time at its start: 0 in the first, 0.02 in the second.
  s.fixed_time += kFixedStep;
  s.in_fixed = false;
}

void LevelLoaded() { S().level_start = S().time; }
}  // namespace internal

}  // namespace eng::Time
