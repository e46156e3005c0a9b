/*
 * Turns a sprite, its transform and its draw settings into textured quads for the sprite batch.
 * LocalRect gives the unflipped rectangle around the pivot, from which both bounds and Draw start:
 * one maps its corners to world space, the other lays tiles across it through the view.
 * DrawSignature hashes the component's own drawing state, leaving out the context's view and tint.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/sprite_batch.h"

namespace eng {
namespace {

constexpr int kMaxTiles = 1024;

SDL_FPoint Apply(const Transform::Matrix& m, float x, float y) {
  return {m.a * x + m.c * y + m.tx, m.b * x + m.d * y + m.ty};
}

}  // namespace

// Reads the sprite unchecked, so callers rule out null first. The pivot is a fraction of the size:
// width 4 with pivot 0.5 puts the left edge at -2.
void SpriteRenderer::LocalRect(float* left, float* bottom, float* width, float* height) const {
  Vec2 size = sprite->size();
  *width = drawMode == SpriteDrawMode::Tiled && tiledWidth > 0 ? tiledWidth : size.x;
  *height = size.y;
  *left = -sprite->pivot().x * *width;
  *bottom = -sprite->pivot().y * *height;
}

Bounds SpriteRenderer::bounds() const {
  const Transform::Matrix& m = transform().worldMatrix();
  if (!sprite) return {{m.tx, m.ty, m.tz}, {}};
  float l, b, w, h;
  LocalRect(&l, &b, &w, &h);
  float sx = flipX ? -1.f : 1.f, sy = flipY ? -1.f : 1.f;
  SDL_FPoint p[4] = {Apply(m, l * sx, b * sy), Apply(m, (l + w) * sx, b * sy),
                     Apply(m, (l + w) * sx, (b + h) * sy), Apply(m, l * sx, (b + h) * sy)};
  // Once rotated, any corner can be the extreme, so all four are compared: a unit square turned 45
  // degrees spans about 1.41 each way.
  Vec3 lo{p[0].x, p[0].y, m.tz}, hi = lo;
  for (auto& q : p) {
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), m.tz};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), m.tz};
  }
  return Bounds::FromMinMax(lo, hi);
}

uint64_t SpriteRenderer::DrawSignature() const {
  // The colour as drawn: one that drifts by less than a level leaves the drawing as it was.
  const SDL_Color c = ToSdlColor(color);
  uint64_t h = MixSignature(uint64_t(reinterpret_cast<uintptr_t>(sprite)),
                            uint64_t(c.r) << 24 | c.g << 16 | c.b << 8 | c.a);
  h = MixSignature(h, transform().worldMatrix());
  h = MixSignature(h, uint64_t(flipX) | uint64_t(flipY) << 1 | uint64_t(drawMode) << 2);
  h = MixSignature(h, tiledWidth);
  // The raster revision changes the result when the sprite's pixels do. Setting the low bit keeps
  // the signature from ever being 0.
  return MixSignature(h, uint64_t(sprite ? sprite->rasterRevision() : 0)) | 1;
}

void SpriteRenderer::Draw(DrawContext& context) const {
  if (!sprite) return;
  SDL_Color c = ToSdlColor(color * context.tint);
  if (c.a == 0) return;
  Transform::Matrix m = Concat(context.view, transform().worldMatrix());
  // Negating an axis column mirrors about the pivot, the local origin, and matches the signs
  // bounds puts on its corners.
  if (flipX) m.a = -m.a, m.b = -m.b;
  if (flipY) m.c = -m.c, m.d = -m.d;

  float left, bottom, width, height;
  LocalRect(&left, &bottom, &width, &height);
  float tile = sprite->size().x;
  int tiles = 1;
  if (drawMode == SpriteDrawMode::Tiled && tile > 0)
    tiles = std::clamp(int(std::ceil(width / tile - 1e-4f)), 1, kMaxTiles);
  else
    tile = width;
  // One whole tile's size in output pixels picks the raster.
  const SpriteBatch& batch = context.batch;
  // The column lengths give the scale whatever the rotation: a = 3, b = 4 scales x by 5.
  const Sprite::Region region =
      sprite->RegionFor(batch.renderer(), std::hypot(m.a, m.b) * tile * batch.outputScaleX(),
                        std::hypot(m.c, m.d) * height * batch.outputScaleY());
  if (!region.texture) return;
  float top = bottom + height, right_end = left + width;
  float u0 = region.u0, u1 = region.u1, v0 = region.v0, v1 = region.v1;
  for (int i = 0; i < tiles; ++i) {
    // The last tile is cut at the right edge along with its texture: width 2.5 over tiles of 1
    // makes three, the third drawn from 2 to 2.5 with half its u range.
    float x0 = left + float(i) * tile, x1 = std::min(x0 + tile, right_end);
    float cut_u1 = i + 1 < tiles ? u1 : u0 + (u1 - u0) * (x1 - x0) / tile;
    SDL_FPoint xy[4] = {Apply(m, x0, bottom), Apply(m, x1, bottom), Apply(m, x1, top),
                        Apply(m, x0, top)};
    SDL_FPoint uv[4] = {{u0, v1}, {cut_u1, v1}, {cut_u1, v0}, {u0, v0}};
    context.batch.Quad(region.texture, xy, uv, c);
  }
}

}  // namespace eng
