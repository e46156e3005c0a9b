// The one seeded random source behind every draw of the program.
#pragma once

#include <cstdint>

namespace eng::Random {

void Seed(uint64_t seed);
uint64_t NextU64();
// Uniform in [0, 1], both ends included.
float Value();
// Uniform float in [min, max], both ends included.
float Range(float min, float max);
// Uniform integer in [min, max); min when max <= min.
int Range(int min, int max);

}  // namespace eng::Random
