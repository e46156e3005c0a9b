/*
 * Draws every number from one process-wide generator state, so the same seed followed by the same
 * calls gives the same sequence. Floats and ranges are built on the raw 64-bit step in NextU64, so
 * mixing the calls shifts what later ones return.
 */
#include "engine/core/random.h"

#include "engine/core/process_state.h"

namespace eng::Random {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// xoshiro256** seeded through splitmix64: fast, small and reproducible everywhere.
struct State {
  uint64_t s[4];
  State() { Fill(0x5eed); }
  void Fill(uint64_t seed) {
    for (auto& v : s) v = SplitMix(seed);
  }
};

State& S() { return ProcessState::Get<State>(); }
}  // namespace

void Seed(uint64_t seed) { S().Fill(seed); }

uint64_t NextU64() {
  uint64_t* s = S().s;
  uint64_t result = Rotl(s[1] * 5, 7) * 9;
  uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 45);
  return result;
}

float Value() {
  // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
  return float(NextU64() >> 40) / float((1u << 24) - 1);
}

float Range(float min, float max) { return min + (max - min) * Value(); }

// max is exclusive: Range(3, 6) has a span of 3 and gives 3, 4 or 5. An empty or reversed range
// returns min without advancing the generator.
int Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  return int(int64_t(min) + int64_t(NextU64() % span));
}

}  // namespace eng::Random
