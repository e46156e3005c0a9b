#include "engine/render/image_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string>

namespace eng {
namespace {

constexpr float kMaxSide = 8192;  // pixels: larger than any texture we can draw

// A length in pixels: a number alone or with "px"; other units are not ours to convert.
bool PixelLength(const char* text, float* out) {
  char* end = nullptr;
  float v = std::strtof(text, &end);
  if (end == text) return false;
  while (*end == ' ') ++end;
  if (*end && std::strcmp(end, "px") != 0) return false;
  *out = v;
  return v > 0 && std::isfinite(v);
}

SurfacePtr ToRgba(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_RGBA32) return SurfacePtr(s);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return SurfacePtr(converted);
}

SDL_Surface* LoadSvg(std::string_view bytes, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  SDL_Surface* s = w > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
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

bool LooksLikeSvg(std::string_view bytes) {
  return bytes.substr(0, 4096).find("<svg") != std::string_view::npos;
}

bool SvgAuthoredSize(std::string_view bytes, Vec2* size, std::string* malformed,
                     std::optional<Vec2>* origin) {
  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_minimal);
  pugi::xml_node svg = doc.child("svg");
  if (!parsed || !svg) {
    if (malformed)
      *malformed = parsed ? std::string("no svg element")
                          : std::string("the SVG is not well-formed: ") + parsed.description();
    return false;
  }
  float box_w = 0, box_h = 0;
  if (const char* box = svg.attribute("viewBox").as_string(nullptr)) {
    float v[4];
    char* p = const_cast<char*>(box);
    for (float& f : v) {
      while (*p == ' ' || *p == ',') ++p;
      char* end = nullptr;
      f = std::strtof(p, &end);
      if (end == p) return false;
      p = end;
    }
    box_w = v[2];
    box_h = v[3];
    if (origin && box_w > 0 && box_h > 0) *origin = Vec2{-v[0] / box_w, (box_h + v[1]) / box_h};
  }
  float w = box_w, h = box_h;
  if (auto a = svg.attribute("width"); a && !PixelLength(a.value(), &w)) return false;
  if (auto a = svg.attribute("height"); a && !PixelLength(a.value(), &h)) return false;
  if (!(w > 0 && h > 0 && std::isfinite(w) && std::isfinite(h))) return false;
  *size = {w, h};
  return true;
}

bool SvgRasterSize(Vec2 authored, float scale, int* w, int* h) {
  float w_px = std::ceil(authored.x * scale - 0.01f), h_px = std::ceil(authored.y * scale - 0.01f);
  if (!(w_px <= kMaxSide && h_px <= kMaxSide)) return false;
  *w = std::max(1, int(w_px));
  *h = std::max(1, int(h_px));
  return true;
}

SurfacePtr RasteriseSvg(std::string_view bytes, int w, int h) {
  Vec2 authored;
  SurfacePtr pixels;
  if (w > 0 && h > 0 && SvgAuthoredSize(bytes, &authored) && !LoaderGives(authored, w, h)) {
    if (std::string stretched = Stretched(bytes, authored, w, h); !stretched.empty())
      pixels = ToRgba(LoadSvg(stretched, w, h));
  } else {
    pixels = ToRgba(LoadSvg(bytes, w, h));
  }
  if (pixels && (pixels->w <= 0 || pixels->h <= 0)) pixels.reset();
  return pixels;
}

DecodedImage DecodeImage(std::string_view bytes, bool svg, float svg_scale) {
  DecodedImage out;
  if (bytes.empty()) {
    out.error = "the file is empty";
    return out;
  }
  if (svg) {
    Vec2 authored;
    if (!SvgAuthoredSize(bytes, &authored, &out.error, &out.svgOrigin)) {
      if (!out.error.empty()) return out;
      // A size we cannot read ahead (other units): let the loader tell it.
      SurfacePtr natural(LoadSvg(bytes, 0, 0));
      if (!natural || natural->w <= 0 || natural->h <= 0) {
        out.error = natural ? "the SVG has no size" : IMG_GetError();
        return out;
      }
      authored = {float(natural->w), float(natural->h)};
      if (svg_scale == 1.f) {
        out.pixels = ToRgba(natural.release());
        out.authoredSize = authored;
        return out;
      }
    }
    int w, h;
    if (!SvgRasterSize(authored, svg_scale, &w, &h)) {
      out.error = "the SVG is too large to rasterise";
      return out;
    }
    out.pixels = RasteriseSvg(bytes, w, h);
    out.authoredSize = authored;
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    out.pixels = ToRgba(IMG_Load_RW(rw, 1));
    if (out.pixels) out.authoredSize = {float(out.pixels->w), float(out.pixels->h)};
  }
  if (out.pixels && (out.pixels->w <= 0 || out.pixels->h <= 0)) out.pixels.reset();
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
