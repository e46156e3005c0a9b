/*
 * Packs RGBA images into larger pages and makes textures of them on demand. Atlas::Add takes
 * ownership of an image, finds it a place through ShelfPacker and returns its page with the
 * rectangle of its pixels, a one-pixel border left around them. Nothing is uploaded then:
 * AtlasPage::Texture makes the texture when asked and sends the images added since its last call.
 * Pages keep their source pixels, so a texture can be released and rebuilt, for another renderer
 * too. The page list and page size are process-wide state.
 */
#include "engine/render/atlas.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace eng {

// Picks the shortest shelf that is tall enough and has width left, to waste the least height: with
// shelves 20 and 34 high, a height of 18 goes on the one of 20. A new shelf opens only when none
// will do. On false, x and y are not written.
bool ShelfPacker::Insert(int w, int h, int* x, int* y) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return false;
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= h && width_ - s.used >= w && (!best || s.height < best->height)) best = &s;
  if (!best) {
    if (h > height_ - bottom_) return false;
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
    : width_(width), height_(height), shared_(shared), packer_(width, height) {}

AtlasPage::~AtlasPage() { ReleaseTexture(); }

// Clearing failed_ lets the next Texture call try again, and zeroing uploaded_ makes it send all
// the kept images anew.
void AtlasPage::ReleaseTexture() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  owner_ = nullptr;
  failed_ = false;
  uploaded_ = 0;
}

SDL_Texture* AtlasPage::Texture(SDL_Renderer* renderer) {
  if (texture_ && owner_ == renderer && uploaded_ == images_.size()) return texture_;
  // A failure is remembered until ReleaseTexture, so that a texture that cannot be made is not
  // tried and logged again at each call.
  if (failed_) return nullptr;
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
  }
  // Only the images and their borders are ever sampled: the rest of the texture is left as
  // it was made.
  for (; uploaded_ < images_.size(); ++uploaded_)
    if (images_[uploaded_].pixels) Upload(images_[uploaded_]);
  return texture_;
}

// The image at (x + 1, y + 1), and its edge pixels repeated one pixel outwards so that
// filtering at its edges does not bleed in the neighbours.
void AtlasPage::Upload(const Image& image) {
  const SDL_Surface* s = image.pixels.get();
  const int w = s->w, h = s->h, x = image.x, y = image.y, pitch = s->pitch;
  auto at = [s](int col, int row) {
    return static_cast<const Uint8*>(s->pixels) + ptrdiff_t(row) * s->pitch + ptrdiff_t(col) * 4;
  };
  auto put = [this, pitch](SDL_Rect r, const Uint8* from) {
    SDL_UpdateTexture(texture_, &r, from, pitch);
  };
  put({x + 1, y + 1, w, h}, at(0, 0));
  put({x + 1, y, w, 1}, at(0, 0));
  put({x + 1, y + h + 1, w, 1}, at(0, h - 1));
  // A column one pixel wide still steps by the surface's pitch, so each row gets its own edge
  // pixel.
  put({x, y + 1, 1, h}, at(0, 0));
  put({x + w + 1, y + 1, 1, h}, at(w - 1, 0));
  put({x, y, 1, 1}, at(0, 0));
  put({x + w + 1, y, 1, 1}, at(w - 1, 0));
  put({x, y + h + 1, 1, 1}, at(0, h - 1));
  put({x + w + 1, y + h + 1, 1, 1}, at(w - 1, h - 1));
}

struct AtlasAccess {
  static void Keep(AtlasPage& page, SurfacePtr image, int x, int y) {
    page.images_.push_back({std::move(image), x, y});
  }
  static bool Place(AtlasPage& page, int w, int h, int* x, int* y) {
    return page.shared_ && page.packer_.Insert(w, h, x, y);
  }
  static bool Shared(const AtlasPage& page) { return page.shared_; }
  // Lets go of the image at (x, y); its place stays taken.
  static void Drop(AtlasPage& page, int x, int y) {
    // The entry stays in the list without pixels, and Texture skips it: erasing it would shift the
    // later ones against uploaded_.
    for (AtlasPage::Image& image : page.images_)
      if (image.x == x && image.y == y) image.pixels.reset();
  }
};

namespace Atlas {
namespace {

struct State {
  int page_size = 2048;
  std::vector<std::unique_ptr<AtlasPage>> pages;
};

State& S() { return ProcessState::Get<State>(); }

}  // namespace

Placement Add(SurfacePtr rgba) {
  if (!rgba || rgba->w <= 0 || rgba->h <= 0) return {};
  // The decoder makes nothing larger; the limit keeps the sizes below with their borders
  // far from overflow.
  if (rgba->w > kMaxImageSide || rgba->h > kMaxImageSide) {
    log::Error("cannot place a " + std::to_string(rgba->w) + "x" + std::to_string(rgba->h) +
               " image in a sprite atlas: over " + std::to_string(kMaxImageSide) +
               " pixels a side");
    return {};
  }
  State& s = S();
  const int image_w = rgba->w, image_h = rgba->h;
  int w = image_w + 2, h = image_h + 2;
  int x = 0, y = 0;
  AtlasPage* page = nullptr;
  for (auto& p : s.pages)
    if (AtlasAccess::Place(*p, w, h, &x, &y)) {
      page = p.get();
      break;
    }
  if (!page) {
    // The borders count: with pages of 2048, a side of 2046 just fits, while 2047 needs 2049 and
    // gets a page of its own.
    bool fits = w <= s.page_size && h <= s.page_size;
    s.pages.push_back(fits ? std::make_unique<AtlasPage>(s.page_size, s.page_size, true)
                           : std::make_unique<AtlasPage>(w, h, false));
    page = s.pages.back().get();
    x = y = 0;
    if (fits) AtlasAccess::Place(*page, w, h, &x, &y);
  }
  AtlasAccess::Keep(*page, std::move(rgba), x, y);
  // On an empty shared page a 30x20 image takes 32x22 at (0, 0) and comes back as {1, 1, 30, 20};
  // a second one comes back with x = 33.
  return {page, {x + 1, y + 1, image_w, image_h}};
}

void Remove(const Placement& placement) {
  if (!placement.page) return;
  auto& pages = S().pages;
  if (AtlasAccess::Shared(*placement.page)) {
    AtlasAccess::Drop(*placement.page, placement.rect.x - 1, placement.rect.y - 1);
    return;
  }
  // An unshared page goes with its one image, so the placement's page pointer must not be used
  // after this.
  std::erase_if(pages, [&](const auto& p) { return p.get() == placement.page; });
}

// Applies to pages made from now on; existing ones keep their size.
void SetPageSize(int pixels) { S().page_size = std::clamp(pixels, 16, kMaxImageSide); }
int pageSize() { return S().page_size; }
int pageCount() { return int(S().pages.size()); }

void ReleaseTextures() {
  for (auto& p : S().pages) p->ReleaseTexture();
}

}  // namespace Atlas
}  // namespace eng
