// The most bytes read from a file of each kind that comes from outside the program. A larger
// file is refused with a message, not read: a wrong path (/dev/zero, a video) must take
// neither the memory nor the time. Each cap is far above the largest such file we ship.
#pragma once

#include <cstddef>

namespace eng {

struct ReadLimit {
  size_t bytes;
  const char* kind;  // what the file is, in the message that refuses it
};

namespace ReadLimits {

inline constexpr size_t kMiB = size_t(1) << 20;

// An hour of recorded touches, a move every frame, is about 6 MB.
inline constexpr ReadLimit kInputScript{16 * kMiB, "an input script"};
inline constexpr ReadLimit kPreferences{16 * kMiB, "a preference file"};
inline constexpr ReadLimit kSettings{1 * kMiB, "a settings file"};
// A text table costs some sixty times its size to parse; ours is 8 KB. Also a table cached
// from a web answer.
inline constexpr ReadLimit kTextTable{1 * kMiB, "a text table"};
inline constexpr ReadLimit kSkeleton{4 * kMiB, "a skeleton file"};
// The file of a sprite, PNG or SVG (what it may decode to is the decoder's cap).
inline constexpr ReadLimit kImage{16 * kMiB, "an image"};
// A sound as decoded to 16-bit samples, some six minutes of 48 kHz stereo; ours are seconds.
inline constexpr ReadLimit kDecodedSound{64 * kMiB, "a sound"};

}  // namespace ReadLimits
}  // namespace eng
