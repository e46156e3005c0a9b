// The kinds of ads, as a set of flags.
#pragma once

#include <cstdint>

namespace Tesk::ADS {

enum class AdTypeFlags : int32_t {
  None = 0,
  Small = 1,
  Interstitial = 2,
  Rewarded = 4,
  Native = 8,
  MediumRectangle = 16,
  Everything = 31,
};

constexpr AdTypeFlags operator&(AdTypeFlags a, AdTypeFlags b) {
  return AdTypeFlags(int32_t(a) & int32_t(b));
}
constexpr AdTypeFlags operator|(AdTypeFlags a, AdTypeFlags b) {
  return AdTypeFlags(int32_t(a) | int32_t(b));
}

}  // namespace Tesk::ADS
