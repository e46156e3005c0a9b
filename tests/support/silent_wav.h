// A short silent 16-bit mono WAV file, for tests that need a sound file on disk.
#pragma once

#include <cstdint>
#include <string>

namespace test {

inline std::string SilentWav() {
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const uint32_t samples = 64, rate = 8000;
  return "RIFF" + u32(36 + samples * 2) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(samples * 2) +
         std::string(samples * 2, '\0');
}

}  // namespace test
