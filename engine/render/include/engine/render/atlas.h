// Sprite atlases: decoded images packed onto large pages, so that sprites of one page draw
// in one batch. A page keeps the images placed on it and uploads each to its texture when
// the page is next drawn, so a page costs its images and its texture.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/render/image_decoder.h"

namespace eng {

// Places rectangles on shelves: rows as tall as their first rectangle, filled left to right.
class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}
  // The top-left corner for a w × h rectangle in pixels; false when it does not fit.
  bool Insert(int w, int h, int* x, int* y);
  int usedHeight() const { return bottom_; }  // pixels from the top holding shelves

 private:
  struct Shelf {
    int y, height, used;
  };
  int width_, height_, bottom_ = 0;
  std::vector<Shelf> shelves_;
};

class AtlasPage {
 public:
  AtlasPage(int width, int height, bool shared);
  ~AtlasPage();
  AtlasPage(const AtlasPage&) = delete;
  AtlasPage& operator=(const AtlasPage&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The page's texture on `renderer`, made or brought up to date on the way; null on failure.
  SDL_Texture* Texture(SDL_Renderer* renderer);
  void ReleaseTexture();

 private:
  friend struct AtlasAccess;
  struct Image {
    SurfacePtr pixels;
    int x, y;  // the top left of its one-pixel border
  };
  void Upload(const Image& image);

  int width_, height_;
  bool shared_;  // false: a page made for one image too large for the shared pages
  ShelfPacker packer_;
  std::vector<Image> images_;
  size_t uploaded_ = 0;  // images_[0, uploaded_) are on the texture
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* owner_ = nullptr;
  bool failed_ = false;  // the texture could not be made: logged once
};

namespace Atlas {

struct Placement {
  AtlasPage* page = nullptr;
  SDL_Rect rect{0, 0, 0, 0};  // the image's pixels on the page
};

// Places an RGBA32 image on the first shared page with room, inside a one-pixel border of
// its own edge pixels (so filtering at the edges does not bleed in neighbours); an image
// larger than a page gets a page of its own. The page keeps the image. One past
// kMaxImageSide is refused with a log line: an empty placement.
Placement Add(SurfacePtr rgba);
// Lets go of a placed image: a page of its own goes with it; on a shared page its place is
// not given out again.
void Remove(const Placement& placement);

void SetPageSize(int pixels);  // pages made from now on: 16 to kMaxImageSide, 2048 by default
int pageSize();
int pageCount();
// Frees every page's texture (before the renderer goes); pages upload again when drawn.
void ReleaseTextures();

}  // namespace Atlas

}  // namespace eng
