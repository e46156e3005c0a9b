// How far apart two pictures of the same scene are, for comparing what two renderers drew. Their
// edge rules and filtering differ by up to a pixel, so besides the mean difference of every
// channel it counts the 8 x 8 blocks whose average colours differ: a shifted edge averages out in
// its block, a missing or misplaced object does not.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

namespace test {

struct ImageDifference {
  double mean[3] = {};    // per channel (red, green, blue), 0..255
  double blocks_off = 1;  // the share of 8 x 8 blocks with a channel average off by more than 32
};

inline std::ostream& operator<<(std::ostream& out, const ImageDifference& d) {
  return out << "mean " << d.mean[0] << " " << d.mean[1] << " " << d.mean[2] << ", blocks off "
             << 100 * d.blocks_off << " %";
}

// Both surfaces RGBA32 and of one size; otherwise everything counts as off.
inline ImageDifference Difference(const SDL_Surface* a, const SDL_Surface* b) {
  ImageDifference d;
  if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != SDL_PIXELFORMAT_RGBA32 ||
      b->format->format != SDL_PIXELFORMAT_RGBA32)
    return d;
  auto at = [](const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  };
  constexpr int kBlock = 8, kOff = 32;
  long sum[3] = {}, blocks = 0, off = 0;
  for (int by = 0; by + kBlock <= a->h; by += kBlock)
    for (int bx = 0; bx + kBlock <= a->w; bx += kBlock) {
      long block_a[3] = {}, block_b[3] = {};
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x)
          for (int c = 0; c < 3; ++c) {
            int pa = at(a, x, y)[c], pb = at(b, x, y)[c];
            sum[c] += std::abs(pa - pb);
            block_a[c] += pa;
            block_b[c] += pb;
          }
      long worst = 0;
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(block_a[c] - block_b[c]));
      off += worst > kOff * kBlock * kBlock;
      ++blocks;
    }
  if (blocks == 0) return d;
  const double pixels = double(blocks) * kBlock * kBlock;
  for (int c = 0; c < 3; ++c) d.mean[c] = double(sum[c]) / pixels;
  d.blocks_off = double(off) / double(blocks);
  return d;
}

// Drawn alike: no channel off by more than 8 on average, under 0.5 % of the blocks off.
inline bool DrawnAlike(const ImageDifference& d) {
  return d.mean[0] <= 8 && d.mean[1] <= 8 && d.mean[2] <= 8 && d.blocks_off < 0.005;
}

}  // namespace test
