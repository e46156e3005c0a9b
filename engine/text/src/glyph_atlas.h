// Rasterised glyphs on atlas pages, one atlas per SDL renderer: FreeType draws each glyph of
// each face, style and pixel size once, onto a page texture where it stays. Pages are added
// as they fill and nothing is moved, so quads made against an atlas stay valid while its
// serial stays the same. Past kMaxPages the atlas starts over empty with a new serial, which
// keeps its memory bounded however many sizes and characters are drawn.
//
// An atlas must be released before its renderer is destroyed; the engine's shutdown releases
// them all before the window's renderer goes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/text/font_chain.h"

namespace eng {

struct AtlasGlyph {
  int page = -1;              // -1: nothing to draw (a space, or a glyph that cannot be drawn)
  SDL_Rect rect{0, 0, 0, 0};  // its pixels on the page, with a clear border of one pixel
  int left = 0, top = 0;      // the rect's top-left corner from the pen origin, y downwards
};

class GlyphAtlas {
 public:
  static constexpr int kMaxPages = 16;

  static GlyphAtlas& For(SDL_Renderer* renderer);
  // Frees `renderer`'s atlas and its textures; call before destroying the renderer.
  static void Release(SDL_Renderer* renderer);
  static void ReleaseAll();
  // The page size of atlases made from now on, in pixels (1024 by default).
  static void SetPageSize(int pixels);

  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph `id` of `face` rasterised at `pixel_size`, drawn on first request.
  const AtlasGlyph& Glyph(FaceChoice face, uint32_t id, int pixel_size);
  SDL_Texture* page(int index) const { return pages_[size_t(index)].texture; }
  int pageCount() const { return int(pages_.size()); }
  int pageSize() const { return page_size_; }
  size_t glyphCount() const { return glyphs_.size(); }
  // Unique among the atlases of one engine run, so that a cache can tell a new atlas from an
  // old one.
  uint64_t serial() const { return serial_; }
  // Whether its renderer is SDL's software one.
  bool software() const { return software_; }

 private:
  struct Page {
    SDL_Texture* texture;
    int shelf_y = 0, shelf_height = 0, shelf_x = 0;
  };
  GlyphAtlas(SDL_Renderer* renderer, int page_size);
  AtlasGlyph Rasterise(FaceChoice face, uint32_t id, int pixel_size);
  bool Place(int w, int h, int* page, int* x, int* y);
  bool AddPage();
  void StartOver();

  SDL_Renderer* renderer_;
  int page_size_;
  uint64_t serial_;
  std::vector<Page> pages_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  std::vector<uint32_t> pixels_;  // scratch for one glyph
  bool failed_ = false;           // a page could not be made: logged once
  bool software_ = false;
};

}  // namespace eng
