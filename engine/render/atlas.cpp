/*
 * Packs images onto pages of pixels kept in main memory, and copies them to a texture when a page
 * is asked for one. Add looks for room through the shelf packer, makes a page when there is none,
 * then blits the image and records the rectangle it touched. Texture later uploads the recorded
 * rectangles. Since the pixels outlive the texture, a page can be uploaded again after a release
 * or for another renderer.
 */
#include "engine/render/atlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace eng {

bool ShelfPacker::Insert(int w, int h, int* x, int* y) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
  Shelf* best = nullptr;
  // Takes the lowest shelf that is tall enough, to waste the least height: with shelves 20 and 40
  // tall, an 18 tall rectangle goes on the first.
  for (Shelf& s : shelves_)
    if (s.height >= h && width_ - s.used >= w && (!best || s.height < best->height)) best = &s;
  if (!best) {
    if (bottom_ + h > height_) return false;
    shelves_.push_back({bottom_, h, 0});
    bottom_ += h;
    best = &shelves_.back();
  }
  *x = best->used;
  *y = best->y;
  best->used += w;
  return true;
}

AtlasPage::AtlasPage(int width, int height, bool shared)
    : width_(width), height_(height), shared_(shared), packer_(width, height) {
  // calloc leaves a large block to the system's zeroed pages: clearing it here would touch
  // every page of it at once.
  memory_ = std::calloc(size_t(width) * size_t(height), 4);
  if (memory_)
    pixels_ = SDL_CreateRGBSurfaceWithFormatFrom(memory_, width, height, 32, width * 4,
                                                 SDL_PIXELFORMAT_RGBA32);
}

AtlasPage::~AtlasPage() {
  ReleaseTexture();
  // The surface only borrows memory_, so the block is freed separately, once the surface is gone.
  SDL_FreeSurface(pixels_);
  std::free(memory_);
}

void AtlasPage::ReleaseTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  // Without an owner the next Texture call makes a new texture and uploads the page again;
  // clearing failed_ lets it retry after a failure.
  owner_ = nullptr;
  failed_ = false;
}

SDL_Texture* AtlasPage::Texture(SDL_Renderer* renderer) {
  if (texture_ && owner_ == renderer && dirty_.empty()) return texture_;
  if (!pixels_ || failed_) return nullptr;
  if (owner_ != renderer) {
    ReleaseTexture();
    texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_,
                                 height_);
    if (!texture_) {
      failed_ = true;
      log::Error("cannot make a " + std::to_string(width_) + "x" + std::to_string(height_) +
                 " sprite texture: " + SDL_GetError());
      return nullptr;
    }
    owner_ = renderer;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    // Rows below the shelves hold nothing that is ever sampled.
    int used = shared_ ? packer_.usedHeight() : height_;
    // The full-width rectangle pushed next covers all pending ones, so keeping them would upload
    // their pixels twice.
    dirty_.clear();
    if (used > 0) dirty_.push_back({0, 0, width_, used});
  }
  for (const SDL_Rect& r : dirty_) {
    auto* first = static_cast<Uint8*>(pixels_->pixels) + r.y * pixels_->pitch + r.x * 4;
    SDL_UpdateTexture(texture_, &r, first, pixels_->pitch);
  }
  dirty_.clear();
  return texture_;
}

struct AtlasAccess {
  // Copies `image` to (x, y) on the page, its edge pixels repeated one pixel outwards.
  static void Blit(AtlasPage& page, const SDL_Surface* image, int x, int y) {
    SDL_Surface* dst = page.pixels_;
    int w = image->w, h = image->h;
    auto row = [&](int src_y) {
      return static_cast<const Uint8*>(image->pixels) + std::clamp(src_y, 0, h - 1) * image->pitch;
    };
    // Runs one row past each end, where row() clamps to the edge: an image 3 tall at y = 10 fills
    // rows 10 to 14.
    for (int dy = -1; dy <= h; ++dy) {
      auto* out = static_cast<Uint8*>(dst->pixels) + (y + 1 + dy) * dst->pitch + x * 4;
      const Uint8* in = row(dy);
      std::memcpy(out, in, 4);
      std::memcpy(out + 4, in, size_t(w) * 4);
      std::memcpy(out + 4 + size_t(w) * 4, in + size_t(w - 1) * 4, 4);
    }
    // Each region goes up on its own: a union of far-apart ones would upload the page.
    page.dirty_.push_back({x, y, w + 2, h + 2});
  }
  static bool HasPixels(const AtlasPage& page) { return page.pixels_ != nullptr; }
  static bool Place(AtlasPage& page, int w, int h, int* x, int* y) {
    // A page made for a single image refuses here, so nothing else lands on it.
    return page.shared_ && page.pixels_ && page.packer_.Insert(w, h, x, y);
  }
};

namespace Atlas {
namespace {

struct State {
  int page_size = 2048;
  std::vector<std::unique_ptr<AtlasPage>> pages;
};

State& S() {
  static State* s = new State();
  return *s;
}

}  // namespace

Placement Add(const SDL_Surface* rgba) {
  State& s = S();
  int w = rgba->w + 2, h = rgba->h + 2;
  int x = 0, y = 0;
  AtlasPage* page = nullptr;
  for (auto& p : s.pages)
    if (AtlasAccess::Place(*p, w, h, &x, &y)) {
      page = p.get();
      break;
    }
  if (!page) {
    // The border counts: on 2048 pixel pages a side of 2046 still fits, while 2047 needs 2049 and
    // gets its own page.
    bool fits = w <= s.page_size && h <= s.page_size;
    s.pages.push_back(fits ? std::make_unique<AtlasPage>(s.page_size, s.page_size, true)
                           : std::make_unique<AtlasPage>(w, h, false));
    page = s.pages.back().get();
    if (!AtlasAccess::HasPixels(*page)) {
      log::Error(std::string("cannot make a sprite atlas page: ") + SDL_GetError());
      s.pages.pop_back();
      return {};
    }
    x = y = 0;
    // Reserves the space on the new page; otherwise the next image would be placed over this one.
    if (fits) AtlasAccess::Place(*page, w, h, &x, &y);
  }
  AtlasAccess::Blit(*page, rgba, x, y);
  return {page, {x + 1, y + 1, rgba->w, rgba->h}};
}

void SetPageSize(int pixels) { S().page_size = std::max(pixels, 16); }
int pageSize() { return S().page_size; }
int pageCount() { return int(S().pages.size()); }

void ReleaseTextures() {
  for (auto& p : S().pages) p->ReleaseTexture();
}

// Destroys the pages, so page pointers from earlier placements must not be used afterwards.
void Clear() { S().pages.clear(); }

}  // namespace Atlas
}  // namespace eng
