// Sprites: regions of atlas pages with a size in world units and a pivot, loaded from the
// assets folder (SVG or PNG) and cached by path. SVG art is rasterised at a pixel density that
// follows the screen height, so it stays sharp at any window size; its size in world units
// does not change with the density. Its size and pivot come from the SVG's root element, so
// a sprite is ready for layout at once; its pixels are drawn in the background and placed on
// a page when the sprite is first drawn.
//
// An SVG sprite drawn at one size in output pixels for a few frames running is rasterised
// again at that size, in the background, and drawn from those pixels one to one from then on
// (a size a few per cent from a raster it has must stay longer); it keeps a few such rasters,
// the least recently drawn going first. Below the highest quality level both rasters have
// the level's share of those pixels (QualitySettings).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/atlas.h"
#include "engine/render/geometry.h"

namespace eng {

struct SvgRasterJob;

struct SpriteOptions {
  float pixelsPerUnit = 100;  // authored pixels per world unit
  Vec2 pivot{0.5f, 0.5f};     // the origin, as a fraction of the size from the bottom left
  // For an SVG with a viewBox, its point (0, 0) is the pivot: our art places each pivot so.
  bool pivotFromSvgOrigin = true;
};

class Sprite {
 public:
  Sprite(std::string name, Vec2 authored_size, const SpriteOptions& options,
         Atlas::Placement placement, bool placeholder);
  // A sprite whose pixels are still to come from `art`: placed when first drawn.
  Sprite(std::string name, Vec2 authored_size, const SpriteOptions& options,
         std::shared_ptr<SvgRasterJob> art, std::shared_ptr<const std::string> svg);
  ~Sprite();

  const std::string& name() const { return name_; }
  Rect rect() const { return {0, 0, authored_.x, authored_.y}; }  // authored pixels
  float pixelsPerUnit() const { return pixels_per_unit_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 size() const { return authored_ / pixels_per_unit_; }  // world units
  // The box around the object's origin before its transform, in world units.
  Bounds localBounds() const;
  // Stands in for an image that could not be loaded.
  bool isPlaceholder() const { return placeholder_; }

  // Where the sprite's pixels for one drawing are: a page texture and the region's texture
  // coordinates (v grows downwards, as in the image).
  struct Region {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  // The pixels to draw the sprite with at w × h output pixels: of its rasters the one nearest
  // that size. Asking for one size a few frames running has an SVG sprite rasterised at it.
  Region RegionFor(SDL_Renderer* renderer, float w, float h) const;
  // Moves on whenever a raster is added or dropped, so that what RegionFor gives may differ.
  uint32_t rasterRevision() const { return raster_revision_; }

  // The drawing side of the raster made at load: the page texture on `renderer` and the
  // region's texture coordinates. The first of these places the sprite's pixels.
  SDL_Texture* Texture(SDL_Renderer* renderer) const {
    Ready();
    return page_ ? page_->Texture(renderer) : nullptr;
  }
  const AtlasPage* page() const {
    Ready();
    return page_;
  }
  const SDL_Rect& textureRect() const {
    Ready();
    return texture_rect_;
  }
  float u0() const {
    Ready();
    return u0_;
  }
  float v0() const {
    Ready();
    return v0_;
  }
  float u1() const {
    Ready();
    return u1_;
  }
  float v1() const {
    Ready();
    return v1_;
  }

 private:
  // A raster made for a size it was drawn at.
  struct Raster {
    Atlas::Placement placement;
    int64_t drawn_frame = -1;  // the last frame that drew it
  };
  // A size asked for, in output pixels, and how many frames running it was.
  struct Demand {
    int w = 0, h = 0;
    int64_t frame = -10;  // the drawing that last asked for it
    int frames = 0;
  };

  void Ready() const {
    if (art_) Place();
  }
  void Place() const;
  void SetPlacement(const Atlas::Placement& placement) const;
  void TakeRaster() const;
  Demand* Note(int w, int h, int64_t frame) const;
  void Ask(int w, int h, int frames_needed, int64_t frame) const;

  std::string name_;
  Vec2 authored_;
  float pixels_per_unit_;
  Vec2 pivot_;
  // Set once, on the first draw, for a sprite made from pending art.
  mutable std::shared_ptr<SvgRasterJob> art_;
  mutable AtlasPage* page_ = nullptr;
  mutable SDL_Rect texture_rect_{0, 0, 0, 0};
  mutable float u0_ = 0, v0_ = 0, u1_ = 0, v1_ = 0;
  mutable bool placeholder_;
  // The SVG's bytes, for rasters at other sizes; null for other images.
  std::shared_ptr<const std::string> svg_;
  mutable std::vector<Raster> rasters_;
  mutable std::shared_ptr<SvgRasterJob> raster_job_;  // one being drawn
  mutable Demand demands_[2];
  mutable uint32_t raster_revision_ = 0;
  mutable bool rasters_failed_ = false;
};

namespace Sprites {

// A sprite from a file, relative to the assets folder unless absolute; cached by path, and
// the first load's options stay. A missing or broken file logs an error and gives a
// placeholder sprite (cached too, so the error is logged once).
const Sprite* Load(std::string_view path, const SpriteOptions& options = {});
// Every .svg and .png file directly in a folder (relative to the assets folder unless
// absolute), ordered by file name.
std::vector<const Sprite*> LoadFolder(std::string_view folder, const SpriteOptions& options = {});
// A new sprite from PNG or SVG bytes (not cached); a placeholder when they are no image.
const Sprite* FromMemory(std::string_view name, std::string_view bytes,
                         const SpriteOptions& options = {});
// A new sprite of decoded RGBA32 pixels (not cached); a placeholder for none.
const Sprite* FromPixels(std::string_view name, SurfacePtr rgba, const SpriteOptions& options = {});

// The screen height, in output pixels, at which SVG art is rasterised one to one (720 by
// default); sprites loaded later use the new density.
void SetReferenceHeight(float pixels);
float referenceHeight();
// Output pixels per authored SVG pixel for sprites loaded now, the quality level's raster
// scale included.
float rasterScale();

int loadedCount();
// Rasters asked for or made at the sizes sprites are drawn at, so far: a frame that does
// either is not a steady one.
int rasterChanges();

}  // namespace Sprites

}  // namespace eng
