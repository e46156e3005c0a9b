#include "engine/render/image_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <pugixml.hpp>
#include <string>

namespace eng {
namespace {

// What a root width or height says: a size in pixels, no size of its own (a relative unit,
// which leaves the viewBox's), or nothing usable.
enum class Length { kPixels, kRelative, kInvalid };

// Absolute units count at the 96 pixels an inch of CSS, which the loader uses too.
Length ReadLength(const char* text, float* pixels) {
  struct Unit {
    std::string_view name;
    float pixels;
  };
  static constexpr Unit kAbsolute[] = {{"", 1},
                                       {"px", 1},
                                       {"in", 96},
                                       {"cm", 96 / 2.54f},
                                       {"mm", 96 / 25.4f},
                                       {"q", 96 / 101.6f},
                                       {"pt", 96 / 72.f},
                                       {"pc", 16}};
  static constexpr std::string_view kRelative[] = {"%", "em", "ex", "rem"};
  char* end = nullptr;
  const float v = std::strtof(text, &end);
  std::string unit(end == text ? text : end);
  std::erase_if(unit, [](unsigned char c) { return std::isspace(c); });
  std::transform(unit.begin(), unit.end(), unit.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (end == text) return unit == "auto" ? Length::kRelative : Length::kInvalid;
  for (const Unit& u : kAbsolute)
    if (unit == u.name) {
      *pixels = v * u.pixels;
      return *pixels > 0 && std::isfinite(*pixels) ? Length::kPixels : Length::kInvalid;
    }
  return std::find(std::begin(kRelative), std::end(kRelative), unit) != std::end(kRelative)
             ? Length::kRelative
             : Length::kInvalid;
}

// Four numbers, the last two a positive width and height.
bool ReadViewBox(const char* text, float (&v)[4]) {
  char* p = const_cast<char*>(text);
  for (float& f : v) {
    while (*p == ' ' || *p == ',') ++p;
    char* end = nullptr;
    f = std::strtof(p, &end);
    if (end == p || !std::isfinite(f)) return false;
    p = end;
  }
  return v[2] > 0 && v[3] > 0;
}

// The size a PNG's header gives: its first chunk must be IHDR, width and height first.
bool PngSize(std::string_view bytes, uint32_t* w, uint32_t* h) {
  constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
  if (bytes.size() < 24 || bytes.substr(0, 8) != kSignature || bytes.substr(12, 4) != "IHDR")
    return false;
  auto be32 = [&bytes](size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | uint8_t(bytes[at + i]);
    return v;
  };
  *w = be32(16);
  *h = be32(20);
  return *w > 0 && *h > 0;
}

// The size a JPEG's frame header gives, found by walking its segments up to it.
bool JpegSize(std::string_view bytes, uint32_t* w, uint32_t* h) {
  if (bytes.size() < 4 || uint8_t(bytes[0]) != 0xFF || uint8_t(bytes[1]) != 0xD8) return false;
  auto be16 = [&bytes](size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 8 | uint8_t(bytes[at + 1]);
  };
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (uint8_t(bytes[at]) != 0xFF) return false;
    uint8_t marker = uint8_t(bytes[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    uint32_t length = be16(at + 2);
    bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > bytes.size()) return false;
      *h = be16(at + 5);
      *w = be16(at + 7);
      return *w > 0 && *h > 0;
    }
    if (length < 2) return false;
    at += 2 + length;
  }
  return false;
}

bool IsSize(const SurfacePtr& s, int w, int h) { return s && s->w == w && s->h == h; }

SurfacePtr ToRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_RGBA32) return SurfacePtr(s);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return SurfacePtr(converted);
}

// The art scaled to fit w × h pixels, its aspect kept: the loader makes no more than that.
SDL_Surface* LoadSvg(std::string_view bytes, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  return s;
}

// Whether the loader, which keeps an SVG's aspect, makes exactly w × h pixels of it.
bool LoaderGives(Vec2 authored, int w, int h) {
  float scale = std::min(float(w) / authored.x, float(h) / authored.y);
  return std::ceil(authored.x * scale) == float(w) && std::ceil(authored.y * scale) == float(h);
}

struct StringWriter final : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

// The same art with w × h pixels as its own size and no aspect of its own to keep, so that
// the loader stretches it to them; empty when the markup cannot be read.
std::string Stretched(std::string_view bytes, Vec2 authored, int w, int h) {
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_full)) return {};
  pugi::xml_node svg = doc.child("svg");
  if (!svg) return {};
  auto set = [&svg](const char* name, const std::string& value) {
    pugi::xml_attribute a = svg.attribute(name);
    if (!a) a = svg.append_attribute(name);
    a.set_value(value.c_str());
  };
  if (!svg.attribute("viewBox"))
    set("viewBox", "0 0 " + std::to_string(authored.x) + " " + std::to_string(authored.y));
  set("width", std::to_string(w));
  set("height", std::to_string(h));
  set("preserveAspectRatio", "none");
  StringWriter out;
  doc.save(out, "", pugi::format_raw);
  return std::move(out.text);
}

}  // namespace

bool EncodedImageSize(std::string_view bytes, int* w, int* h) {
  uint32_t px_w, px_h;
  if (!PngSize(bytes, &px_w, &px_h) && !JpegSize(bytes, &px_w, &px_h)) return false;
  // Past any image we would make; clamped so the sum of the two stays an int.
  *w = int(std::min<uint32_t>(px_w, 1u << 30));
  *h = int(std::min<uint32_t>(px_h, 1u << 30));
  return true;
}

bool LooksLikeSvg(std::string_view bytes) {
  return bytes.substr(0, 4096).find("<svg") != std::string_view::npos;
}

bool SvgAuthoredSize(std::string_view bytes, Vec2* size, std::string* why,
                     std::optional<Vec2>* origin) {
  auto fail = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_minimal);
  if (!parsed) return fail(std::string("the SVG is not well-formed: ") + parsed.description());
  pugi::xml_node svg = doc.child("svg");
  if (!svg) return fail("no svg element");
  float box_w = 0, box_h = 0;
  if (const char* box = svg.attribute("viewBox").as_string(nullptr)) {
    float v[4];
    if (!ReadViewBox(box, v))
      return fail("the SVG's viewBox is not four numbers with a positive width and height");
    box_w = v[2];
    box_h = v[3];
    if (origin) *origin = Vec2{-v[0] / box_w, (box_h + v[1]) / box_h};
  }
  float w = box_w, h = box_h;
  for (auto [name, side] : {std::pair{"width", &w}, {"height", &h}}) {
    pugi::xml_attribute a = svg.attribute(name);
    if (a && ReadLength(a.value(), side) == Length::kInvalid)
      return fail(std::string("the SVG's ") + name + " is not a positive length");
  }
  if (!(w > 0 && h > 0))
    return fail("the SVG has no size: it needs a viewBox, or a width and height in absolute units");
  *size = {w, h};
  return true;
}

bool SvgRasterSize(Vec2 authored, float scale, int* w, int* h) {
  float w_px = std::ceil(authored.x * scale - 0.01f), h_px = std::ceil(authored.y * scale - 0.01f);
  if (!(w_px <= float(kMaxImageSide) && h_px <= float(kMaxImageSide))) return false;
  *w = std::max(1, int(w_px));
  *h = std::max(1, int(h_px));
  return true;
}

SurfacePtr RasteriseSvg(std::string_view bytes, int w, int h) {
  Vec2 authored;
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
      !SvgAuthoredSize(bytes, &authored))
    return nullptr;
  // The loader reads some sizes otherwise (relative units): what it makes is checked, and
  // the art is given the size asked for as its own when that is not it.
  SurfacePtr pixels;
  if (LoaderGives(authored, w, h)) pixels = ToRgba(LoadSvg(bytes, w, h));
  if (IsSize(pixels, w, h)) return pixels;
  pixels.reset();
  if (std::string stretched = Stretched(bytes, authored, w, h); !stretched.empty())
    pixels = ToRgba(LoadSvg(stretched, w, h));
  if (!IsSize(pixels, w, h)) pixels.reset();
  return pixels;
}

DecodedImage DecodeImage(std::string_view bytes, bool svg, float svg_scale) {
  DecodedImage out;
  if (bytes.empty()) {
    out.error = "the file is empty";
    return out;
  }
  // Sizes are read and checked ahead, so that no pixel of an image past the limit is made.
  int w, h;
  if (svg) {
    Vec2 authored;
    if (!SvgAuthoredSize(bytes, &authored, &out.error, &out.svgOrigin)) return out;
    if (!SvgRasterSize(authored, svg_scale, &w, &h)) {
      out.error = "the SVG is too large to rasterise";
      return out;
    }
    out.pixels = RasteriseSvg(bytes, w, h);
    out.authoredSize = authored;
  } else {
    uint32_t px_w, px_h;
    bool png = PngSize(bytes, &px_w, &px_h);
    if (!png && !JpegSize(bytes, &px_w, &px_h)) {
      out.error = "not a PNG image";
      return out;
    }
    if (px_w > uint32_t(kMaxImageSide) || px_h > uint32_t(kMaxImageSide)) {
      out.error = std::string(png ? "the PNG" : "the JPEG") +
                  " is too large: " + std::to_string(px_w) + "x" + std::to_string(px_h);
      return out;
    }
    w = int(px_w);
    h = int(px_h);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    out.pixels = ToRgba(png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw));
    SDL_RWclose(rw);
    out.authoredSize = {float(w), float(h)};
  }
  if (!IsSize(out.pixels, w, h)) out.pixels.reset();
  if (!out.pixels) out.error = *IMG_GetError() ? IMG_GetError() : "not an image";
  return out;
}

SurfacePtr CheckerImage(int size, int cell) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<Uint8*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < size; ++x) {
      bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
      Uint8* p = row + x * 4;
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  }
  return s;
}

}  // namespace eng
