/*
 * Holds the process-wide quality level, at first the highest, and reads the raster scale and
 * particle budget from a fixed table. The budget follows SetLevel at once, while the raster scale
 * keeps its own level, which moves only when expensive changes are allowed.
 */
#include "engine/render/quality_settings.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/process_state.h"

namespace eng::QualitySettings {
namespace {

// Measured on the software renderer with the game's rain: see the README's quality section.
constexpr Level kLevels[] = {
    {"Low", 0.5f, 0.25f},
    {"Medium", 0.75f, 0.5f},
    {"High", 1.f, 1.f},
};
constexpr int kCount = int(std::size(kLevels));

struct State {
  int level = kCount - 1;
  int raster_level = kCount - 1;
};

State& S() { return ProcessState::Get<State>(); }

}  // namespace

int count() { return kCount; }

std::string_view name(int level) { return level >= 0 && level < kCount ? kLevels[level].name : ""; }

int current() { return S().level; }

void SetLevel(int level, bool apply_expensive_changes) {
  State& s = S();
  s.level = std::clamp(level, 0, kCount - 1);
  if (apply_expensive_changes) s.raster_level = s.level;
}

float rasterScale() { return kLevels[S().raster_level].rasterScale; }
float particleBudget() { return kLevels[S().level].particleBudget; }

// Rounds up and keeps at least one: at 0.25, 10 becomes 3 and 1 stays 1. Zero and negative counts
// come back unchanged.
int Budgeted(int count) {
  float budget = particleBudget();
  if (count <= 0 || budget >= 1) return count;
  return std::max(1, int(std::ceil(float(count) * budget)));
}

}  // namespace eng::QualitySettings
