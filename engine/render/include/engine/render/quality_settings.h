// The graphics quality levels, lowest first. A level sets how many pixels SVG sprite art is
// rasterised with (times the screen's density) and what share of each particle system's pool,
// rate and bursts is used. The highest level is the default and draws as the art is made.
#pragma once

#include <string_view>

namespace eng::QualitySettings {

struct Level {
  std::string_view name;
  float rasterScale;     // of the pixels a sprite is drawn at
  float particleBudget;  // share of maxParticles, emission rate and bursts, (0, 1]
};

int count();
// The level's name; empty outside 0 .. count() - 1.
std::string_view name(int level);
int current();
// Switches to `level`, clamped into range. Expensive changes are those that make sprites
// rasterise again: without them the particle budget follows at once and the raster scale
// waits for the next switch that applies them.
void SetLevel(int level, bool apply_expensive_changes = true);

// Of the current level, or for rasters the last level applied with its expensive changes.
float rasterScale();
float particleBudget();
// The part of `count` (particles, a pool or a burst) the budget allows: at least one of a
// non-zero count, so that an effect never disappears altogether.
int Budgeted(int count);

}  // namespace eng::QualitySettings
