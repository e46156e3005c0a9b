// Turns PNG, JPEG and SVG bytes into RGBA32 pixels; SVG is rasterised at a chosen scale.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace eng {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Pixels a side, at most, of any image decoded or placed: larger than any texture we can draw.
inline constexpr int kMaxImageSide = 8192;

struct DecodedImage {
  SurfacePtr pixels;  // RGBA32; null when the bytes are no image
  Vec2 authoredSize;  // pixels as drawn: an SVG's own size, a PNG's pixel size
  // Where an SVG's viewBox puts the point (0, 0), as a fraction from the bottom left.
  std::optional<Vec2> svgOrigin;
  std::string error;
};

bool LooksLikeSvg(std::string_view bytes);
// The pixel size a PNG or JPEG gives in its header, read without decoding a pixel; false for
// other bytes.
bool EncodedImageSize(std::string_view bytes, int* w, int* h);
// `svg_scale` is how many pixels an SVG gets per authored pixel; PNG and JPEG keep theirs. Other
// formats are refused, as is an image past kMaxImageSide, before any of its pixels is made.
DecodedImage DecodeImage(std::string_view bytes, bool svg, float svg_scale);
// The size an SVG gives itself in pixels: its root width and height in absolute units (at 96
// pixels an inch), where missing or relative (%, em) the viewBox's. When it has none, or the
// markup is no well-formed SVG document, false, and `why` says why.
bool SvgAuthoredSize(std::string_view bytes, Vec2* size, std::string* why = nullptr,
                     std::optional<Vec2>* origin = nullptr);
// The pixel size of an SVG `authored` pixels large at `scale` pixels per authored pixel;
// false when that is too large to rasterise.
bool SvgRasterSize(Vec2 authored, float scale, int* w, int* h);
// An SVG drawn at exactly w × h pixels, stretched to them when their aspect is not its own;
// RGBA32, null when it cannot be (a size past kMaxImageSide included). Safe on any thread.
SurfacePtr RasteriseSvg(std::string_view bytes, int w, int h);
// The stand-in for an image that cannot be loaded: a magenta and black checker.
SurfacePtr CheckerImage(int size, int cell);

}  // namespace eng
