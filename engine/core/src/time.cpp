#include "engine/core/time.h"

#include <algorithm>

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
} s;
}  // namespace

float time() { return float(s.in_fixed ? s.fixed_time : s.time); }
float unscaledTime() { return float(s.unscaled); }
float deltaTime() { return float(s.in_fixed ? kFixedStep : s.delta); }
float unscaledDeltaTime() { return float(s.unscaled_delta); }
float fixedDeltaTime() { return float(kFixedStep); }
float fixedTime() { return float(s.fixed_time); }
float timeScale() { return s.scale; }
void SetTimeScale(float scale) { s.scale = std::max(0.f, scale); }
float maximumDeltaTime() { return float(kMaxDelta); }
float realtimeSinceStartup() { return float(s.unscaled); }
float timeSinceLevelLoad() { return float(s.time - s.level_start); }
int64_t frameCount() { return s.frames; }
bool inFixedTimeStep() { return s.in_fixed; }

namespace internal {
void Reset() { s = State{}; }

void BeginFrame(double unscaled_dt) {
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
  // A small tolerance keeps 0.02 s frames at exactly one step despite rounding.
  int n = int((s.fixed_accumulator + 1e-9) / kFixedStep);
  return std::max(0, n);
}

void BeginFixedStep() {
  s.in_fixed = true;
  s.fixed_accumulator -= kFixedStep;
}

void EndFixedStep() {
  s.fixed_time += kFixedStep;
  s.in_fixed = false;
}

void LevelLoaded() { s.level_start = s.time; }
}  // namespace internal

}  // namespace eng::Time
