/*
 * Draws glyphs with FreeType and caches them on textures, with a separate atlas for each renderer.
 * Glyph() answers from its map; on a miss Rasterise() renders the glyph, Place() finds room on the
 * last page, and the pixels are uploaded there. Place() may add a page or, at the page limit,
 * empty the whole atlas and change its serial. A caller that collects several glyphs must
 * therefore compare serial() before and after.
 */
#include "glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "font_face.h"

namespace eng {
namespace {

// Releases every atlas when the engine shuts down. It is moved to the end of the engine's
// systems whenever an atlas is made, so it runs before the shutdown of any window whose
// renderer an atlas uses.
struct ReleaseAtShutdown final : EngineSystem {
  void Shutdown() override { GlyphAtlas::ReleaseAll(); }
};

// `atlases` and `owners` run in parallel and must be changed together, since an atlas is found by
// its owner's index.
struct State {
  int page_size = 1024;
  uint64_t next_serial = 1;
  std::vector<std::unique_ptr<GlyphAtlas>> atlases;
  std::vector<SDL_Renderer*> owners;  // of atlases[i]
  ReleaseAtShutdown release;
};

State& S() { return ProcessState::Get<State>(); }

// Packs the request into one number: the glyph id in bits 0 to 31, synth from bit 32, the size in
// bits 34 to 43 and the face from bit 44. TextBlock asks for sizes of 1 to 256, which fit the ten
// bits.
uint64_t Key(FaceChoice face, uint32_t id, int pixel_size) {
  return uint64_t(id) | uint64_t(face.synth) << 32 | uint64_t(pixel_size & 0x3FF) << 34 |
         uint64_t(face.face & 0xFFFFF) << 44;
}

}  // namespace

GlyphAtlas& GlyphAtlas::For(SDL_Renderer* renderer) {
  State& s = S();
  for (size_t i = 0; i < s.owners.size(); ++i)
    if (s.owners[i] == renderer) return *s.atlases[i];
  Engine::RemoveSystem(&s.release);
  Engine::AddSystem(&s.release);
  s.owners.push_back(renderer);
  s.atlases.push_back(std::unique_ptr<GlyphAtlas>(new GlyphAtlas(renderer, s.page_size)));
  return *s.atlases.back();
}

void GlyphAtlas::Release(SDL_Renderer* renderer) {
  State& s = S();
  for (size_t i = 0; i < s.owners.size(); ++i)
    if (s.owners[i] == renderer) {
      s.owners.erase(s.owners.begin() + long(i));
      s.atlases.erase(s.atlases.begin() + long(i));
      return;
    }
}

void GlyphAtlas::ReleaseAll() {
  State& s = S();
  s.owners.clear();
  s.atlases.clear();
}

void GlyphAtlas::SetPageSize(int pixels) { S().page_size = std::clamp(pixels, 64, 4096); }

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, int page_size)
    : renderer_(renderer), page_size_(page_size), serial_(S().next_serial++) {
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

GlyphAtlas::~GlyphAtlas() {
  for (Page& p : pages_) SDL_DestroyTexture(p.texture);
}

// The reference holds while other glyphs are added, as the map's elements do not move, but not
// once the atlas starts over. Rasterise() finishes before the insertion, so a glyph that triggers
// a restart lands in the emptied map. Results with page -1 are cached as well and not tried again
// on each draw.
const AtlasGlyph& GlyphAtlas::Glyph(FaceChoice face, uint32_t id, int pixel_size) {
  uint64_t key = Key(face, id, pixel_size);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  return glyphs_.emplace(key, Rasterise(face, id, pixel_size)).first->second;
}

AtlasGlyph GlyphAtlas::Rasterise(FaceChoice face, uint32_t id, int pixel_size) {
  AtlasGlyph glyph;
  FT_Face ft = FontFaces::FreeTypeFace(face.face, pixel_size);
  // Embedded bitmaps are refused because the synthetic slant below works on outlines.
  if (!ft || FT_Load_Glyph(ft, id, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return glyph;
  FT_GlyphSlot slot = ft->glyph;
  if (face.synth & kSynthBold) FT_GlyphSlot_Embolden(slot);
  if (face.synth & kSynthItalic) FT_GlyphSlot_Oblique(slot);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY)
    return glyph;

  // One clear pixel on each side keeps linear filtering from picking up a neighbour: a 10 by 12
  // bitmap takes 12 by 14.
  int w = int(bitmap.width) + 2, h = int(bitmap.rows) + 2;
  int page, x, y;
  // This comes before pixels_ is filled, because a new page is cleared through the same scratch
  // buffer.
  if (!Place(w, h, &page, &x, &y)) return glyph;
  // White with the coverage as alpha, so that vertex colours tint it.
  pixels_.assign(size_t(w) * size_t(h), 0x00FFFFFFu);
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const unsigned char* src = bitmap.buffer + long(row) * bitmap.pitch;
    // Skips the top border row and the left border pixel: with w = 12, the first bitmap row starts
    // at index 13.
    uint32_t* dst = pixels_.data() + size_t(row + 1) * size_t(w) + 1;
    for (unsigned col = 0; col < bitmap.width; ++col) dst[col] |= uint32_t(src[col]) << 24;
  }
  SDL_Rect rect{x, y, w, h};
  SDL_UpdateTexture(pages_[size_t(page)].texture, &rect, pixels_.data(), w * 4);
  glyph.page = page;
  glyph.rect = rect;
  glyph.left = slot->bitmap_left - 1;
  // FreeType counts bitmap_top upwards from the baseline, here y points down, and the border adds
  // one more row: 10 becomes -11.
  glyph.top = -slot->bitmap_top - 1;
  return glyph;
}

// Shelves: rows as tall as their tallest glyph so far, filled left to right.
bool GlyphAtlas::Place(int w, int h, int* page, int* x, int* y) {
  if (w > page_size_ || h > page_size_) return false;
  if (pages_.empty() && !AddPage()) return false;
  // Only the last page is filled; space left on earlier ones stays unused.
  Page* p = &pages_.back();
  if (p->shelf_x + w > page_size_) {  // next shelf
    p->shelf_y += p->shelf_height;
    p->shelf_x = p->shelf_height = 0;
  }
  // Tested even when the shelf has not changed: a taller glyph can cross the bottom edge where its
  // shorter neighbours fitted.
  if (p->shelf_y + h > page_size_) {
    if (int(pages_.size()) >= kMaxPages) StartOver();
    if (!AddPage()) return false;
    // Both calls above can invalidate `p`, so it is fetched again.
    p = &pages_.back();
  }
  *page = int(pages_.size()) - 1;
  *x = p->shelf_x;
  *y = p->shelf_y;
  p->shelf_x += w;
  p->shelf_height = std::max(p->shelf_height, h);
  return true;
}

void GlyphAtlas::StartOver() {
  log::Info("the glyph atlas is full; it starts over");
  for (Page& p : pages_) SDL_DestroyTexture(p.texture);
  pages_.clear();
  glyphs_.clear();
  serial_ = S().next_serial++;
}

bool GlyphAtlas::AddPage() {
  if (failed_) return false;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, page_size_, page_size_);
  if (!texture) {
    failed_ = true;
    log::Error(std::string("cannot make a glyph atlas page: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  // Cleared in strips, so that the scratch stays small.
  constexpr int kStrip = 64;
  pixels_.assign(size_t(page_size_) * kStrip, 0x00FFFFFFu);
  for (int y = 0; y < page_size_; y += kStrip) {
    // The last strip may be shorter: a page of 100 pixels is cleared as 64 rows and then 36.
    SDL_Rect strip{0, y, page_size_, std::min(kStrip, page_size_ - y)};
    SDL_UpdateTexture(texture, &strip, pixels_.data(), page_size_ * 4);
  }
  pages_.push_back({texture});
  return true;
}

}  // namespace eng
