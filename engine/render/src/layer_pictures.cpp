/*
 * Keeps a small fixed set of screen-sized pictures that runs of renderers are drawn into and later
 * copied from. A caller looks a run up with Find or claims a slot with Take, then draws between
 * BeginDrawing and EndDrawing, and lays the result down with Show. BeginDrawing records the output
 * size and scale that the other two convert with, and EndDrawing finds out whether the renderer
 * accepts premultiplied blending, which decides how Show applies the light.
 */
#include "layer_pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"

namespace eng::render_internal {
namespace {

// Laying a picture drawn onto a clear target: its colours already carry their alpha.
SDL_BlendMode Premultiplied() {
  // Gives source + target * (1 - source alpha), for colour and alpha alike; ordinary blending
  // would multiply the source by its alpha a second time.
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                    SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Both start at -1, so a slot never used counts as the oldest.
int64_t LastUse(const LayerPicture& p) { return std::max(p.used_frame, p.seen_frame); }

}  // namespace

LayerPicture* LayerPictures::Find(const Camera* camera, uint32_t first) {
  for (LayerPicture& p : pictures_)
    if (p.camera == camera && p.first == first) return &p;
  return nullptr;
}

// Slots already used in this frame are not taken, so the result is null when all of them are. The
// slot is reset except for its texture, which is kept to save making another.
LayerPicture* LayerPictures::Take(const Camera* camera, uint32_t first, int64_t frame) {
  LayerPicture* oldest = nullptr;
  for (LayerPicture& p : pictures_)
    if (LastUse(p) < frame && (!oldest || LastUse(p) < LastUse(*oldest))) oldest = &p;
  if (!oldest) return nullptr;
  SDL_Texture* texture = oldest->texture;
  *oldest = {};
  oldest->texture = texture;
  oldest->camera = camera;
  oldest->first = first;
  return oldest;
}

bool LayerPictures::BeginDrawing(LayerPicture& picture, SDL_Renderer* renderer, Color clear,
                                 float scale_x, float scale_y) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  if (renderer != renderer_ || w != width_ || h != height_) {
    Release();
    renderer_ = renderer;
    width_ = w;
    height_ = h;
  }
  // An opaque picture has the screen's own pixels, so that the software renderer copies it
  // row by row; any other keeps its alpha.
  const Uint32 format = picture.opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
  // A slot taken over from another run may hold a texture of the other format, which cannot be
  // changed in place.
  Uint32 made = 0;
  if (picture.texture &&
      (SDL_QueryTexture(picture.texture, &made, nullptr, nullptr, nullptr) != 0 ||
       made != format)) {
    SDL_DestroyTexture(picture.texture);
    picture.texture = nullptr;
  }
  if (!picture.texture) {
    picture.texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!picture.texture) return false;
    SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeNearest);
  }
  if (SDL_SetRenderTarget(renderer, picture.texture) != 0) return false;
  scale_x_ = scale_x;
  scale_y_ = scale_y;
  SDL_RenderSetScale(renderer, scale_x, scale_y);
  SDL_Color c = picture.opaque ? ToSdlColor(clear) : SDL_Color{0, 0, 0, 0};
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, picture.opaque ? 255 : 0);
  SDL_RenderClear(renderer);
  // Whatever the texture showed is gone, so the old signature must not match any more.
  picture.signature = 0;
  return true;
}

void LayerPictures::EndDrawing(LayerPicture& picture, SDL_Renderer* renderer, float x0, float y0,
                               float x1, float y1) {
  SDL_Rect& box = picture.box;
  if (picture.opaque) {
    box = {0, 0, width_, height_};
  } else {
    // Rounded outwards so that partly covered pixels are kept, then cut to the texture: at scale
    // 1.5, 10.3 to 20.5 becomes pixels 15 to 31, a width of 16.
    int l = std::max(0, int(std::floor(x0 * scale_x_)));
    int t = std::max(0, int(std::floor(y0 * scale_y_)));
    int r = std::min(width_, int(std::ceil(x1 * scale_x_)));
    int b = std::min(height_, int(std::ceil(y1 * scale_y_)));
    box = {l, t, std::max(0, r - l), std::max(0, b - t)};
  }
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  picture.unlit.clear();
  if (!picture.opaque) {
    mode = Premultiplied();
    // A renderer that cannot do the custom blend refuses it here. Its pixels are then read back,
    // which has to happen while the picture is still the render target. If reading fails, they
    // become fully transparent.
    premultiplied_ = SDL_SetTextureBlendMode(picture.texture, mode) == 0;
    if (!premultiplied_) {
      mode = SDL_BLENDMODE_BLEND;
      picture.unlit.resize(size_t(box.w) * size_t(box.h));
      // No light packs to 0, so the next Show is sure to call Light and fill the texture with
      // straight colours.
      picture.lit = 0;
      if (!picture.unlit.empty() && SDL_RenderReadPixels(renderer, &box, SDL_PIXELFORMAT_ARGB8888,
                                                         picture.unlit.data(), box.w * 4) != 0)
        picture.unlit.assign(picture.unlit.size(), 0);
    }
  }
  SDL_SetTextureBlendMode(picture.texture, mode);
  SDL_SetRenderTarget(renderer, nullptr);
}

// Lit and divided by their alpha: the software renderer lays straight colours.
void LayerPictures::Light(LayerPicture& picture, Color light) {
  const SDL_Color l = ToSdlColor(light);
  // The bit above the colour marks the value as set, so that even a black light differs from 0.
  picture.lit = uint32_t(l.r) << 16 | uint32_t(l.g) << 8 | l.b | 1u << 24;
  pixels_.resize(picture.unlit.size());
  auto* out = pixels_.data();
  for (uint32_t p : picture.unlit) {
    const uint32_t a = p >> 24;
    if (a == 0) {
      *out++ = 0;
      continue;
    }
    // Dividing by alpha and scaling by light / 255 come down to c * k / a, rounded: c = 64 at a =
    // 128 under full light gives (64 * 255 + 64) / 128 = 128. The cap keeps a channel from
    // spilling into the next.
    auto lit = [a](uint32_t c, uint32_t k) { return std::min(255u, (c * k + a / 2) / a); };
    *out++ = a << 24 | lit(p >> 16 & 0xFF, l.r) << 16 | lit(p >> 8 & 0xFF, l.g) << 8 |
             lit(p & 0xFF, l.b);
  }
  const SDL_Rect& box = picture.box;
  SDL_UpdateTexture(picture.texture, &box, pixels_.data(), box.w * 4);
}

void LayerPictures::Show(LayerPicture& picture, SDL_Renderer* renderer, Color light) {
  const SDL_Rect& box = picture.box;
  if (box.w <= 0 || box.h <= 0) return;
  if (!picture.opaque) {
    const SDL_Color l = ToSdlColor(light);
    if (premultiplied_)
      SDL_SetTextureColorMod(picture.texture, l.r, l.g, l.b);
    else if (picture.lit != (uint32_t(l.r) << 16 | uint32_t(l.g) << 8 | l.b | 1u << 24))
      Light(picture, light);
  }
  // The renderer multiplies by its scale again, so dividing first puts each texture pixel back on
  // its own output pixel.
  const SDL_FRect to{float(box.x) / scale_x_, float(box.y) / scale_y_, float(box.w) / scale_x_,
                     float(box.h) / scale_y_};
  SDL_RenderCopyF(renderer, picture.texture, &box, &to);
}

// Whole records are reset, since a signature or box would otherwise describe a texture that is
// gone.
void LayerPictures::Release() {
  for (LayerPicture& p : pictures_) {
    if (p.texture) SDL_DestroyTexture(p.texture);
    p = {};
  }
  renderer_ = nullptr;
  width_ = height_ = 0;
}

}  // namespace eng::render_internal
