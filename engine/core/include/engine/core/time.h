// The game clocks: scaled and unscaled time, frame time, time scale and the fixed step.
#pragma once

#include <cstdint>

namespace eng::Time {

float time();               // scaled seconds since start (the fixed-step time inside a fixed step)
float unscaledTime();       // real (or virtual) seconds since start
float deltaTime();          // scaled seconds of this frame; the fixed step inside a fixed step
float unscaledDeltaTime();  // unscaled seconds of this frame
float fixedDeltaTime();     // seconds of one physics step (0.02)
float fixedTime();          // scaled seconds at the start of the current fixed step
float timeScale();
void SetTimeScale(float scale);  // 0 stops scaled time and fixed steps; negative is clamped to 0
float maximumDeltaTime();        // the longest scaled frame time counted (catch-up clamp)
float realtimeSinceStartup();
float timeSinceLevelLoad();  // scaled seconds since the last single scene load
int64_t frameCount();        // frames begun since start
bool inFixedTimeStep();

// The frame loop's side.
namespace internal {
void BeginFrame(double unscaled_dt);
// Number of fixed steps this frame should run (after BeginFrame).
int FixedStepsDue();
void BeginFixedStep();
void EndFixedStep();
void LevelLoaded();
}  // namespace internal

}  // namespace eng::Time
