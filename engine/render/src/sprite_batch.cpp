#include "engine/render/sprite_batch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace eng {
namespace {

// How far a drawn size may be from its texture region's, in output pixels, for the quad to be
// drawn one to one.
constexpr float kOneToOneSlack = 1.f;
// Texture coordinates of a one-to-one quad point this far into their first texel, so that the
// software renderer's truncation of u × width lands on that texel.
constexpr float kTexelBias = 1.f / 64;
// Moves one corner of a quad the software renderer must draw as triangles off the rectangle
// it would otherwise copy; far below what its pixel grid resolves.
constexpr float kOffRectangle = 1.f / 1024;
// The software renderer's triangles work out texture coordinates as texel × 4 × area in 32
// bits: an upright quad larger than this (output pixels² × texels) stays a scaled copy.
constexpr double kMaxTriangleWork = double(1 << 28);

// The software renderer makes a new blit mapping, allocating, whenever a texture changes
// between modulated and plain copies: there every copy is modulated, by one level at most.
SDL_Color AlwaysModulated(SDL_Color c) {
  if (c.r == 255 && c.g == 255 && c.b == 255) c.b = 254;
  if (c.a == 255) c.a = 254;
  return c;
}

}  // namespace

void SpriteBatch::Begin(SDL_Renderer* renderer, float width, float height) {
  Flush();
  if (renderer != renderer_) {
    SDL_RendererInfo info;
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    sized_ = nullptr;
  }
  renderer_ = renderer;
  width_ = width;
  height_ = height;
  if (const int64_t frame = Time::frameCount(); frame != frame_) {
    still_ = frame != frame_ + 1;
    frame_ = frame;
  }
  scale_x_ = scale_y_ = 1;
  if (renderer) SDL_RenderGetScale(renderer, &scale_x_, &scale_y_);
  if (!(scale_x_ > 0) || !(scale_y_ > 0)) scale_x_ = scale_y_ = 1;
  draw_calls_ = quads_ = 0;
  covered_ = {};
}

void SpriteBatch::ResetCoverage() {
  covered_ = {};
  sent_.clear();
}

void SpriteBatch::MapTexturesHere() {
  Flush();
  if (!software_ || !renderer_) return;
  const int indices[6] = {0, 1, 3, 1, 2, 3};
  for (SDL_Texture* t : sent_) {
    int w = 1, h = 1;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    const float u = 1.5f / float(w), v = 1.5f / float(h);
    const SDL_Color c = AlwaysModulated({255, 255, 255, 0});
    const SDL_Vertex q[4] = {
        {{0, 1}, c, {0, v}}, {{1, 1}, c, {u, v}}, {{1, 0}, c, {u, 0}}, {{0, 0}, c, {0, 0}}};
    SDL_RenderGeometry(renderer_, t, q, 4, indices, 6);
  }
}

void SpriteBatch::Cover(float x0, float y0, float x1, float y1) {
  if (covered_.area == 0) {
    covered_ = {0, x0, y0, x1, y1};
  } else {
    covered_.x0 = std::min(covered_.x0, x0), covered_.y0 = std::min(covered_.y0, y0);
    covered_.x1 = std::max(covered_.x1, x1), covered_.y1 = std::max(covered_.y1, y1);
  }
  covered_.area += double(x1 - x0) * double(y1 - y0);
}

void SpriteBatch::Quad(SDL_Texture* texture, const SDL_FPoint xy[4], const SDL_FPoint uv[4],
                       SDL_Color color) {
  if (!texture || color.a == 0) return;
  float lo_x = xy[0].x, hi_x = xy[0].x, lo_y = xy[0].y, hi_y = xy[0].y;
  for (int i = 1; i < 4; ++i) {
    lo_x = std::min(lo_x, xy[i].x);
    hi_x = std::max(hi_x, xy[i].x);
    lo_y = std::min(lo_y, xy[i].y);
    hi_y = std::max(hi_y, xy[i].y);
  }
  if (hi_x < 0 || hi_y < 0 || lo_x > width_ || lo_y > height_) return;
  if (texture != texture_) {
    Flush();
    texture_ = texture;
  }
  if (Upright(texture, xy, uv, color)) return;
  Put(xy, uv, color, software_);
  Cover(std::max(lo_x, 0.f), std::max(lo_y, 0.f), std::min(hi_x, width_), std::min(hi_y, height_));
}

// Corners come as the renderers give them: bottom left, bottom right, top right, top left of
// the picture. False for a quad that is not upright, which is left to the caller.
bool SpriteBatch::Upright(SDL_Texture* texture, const SDL_FPoint xy[4], const SDL_FPoint uv[4],
                          SDL_Color color) {
  if (!(xy[0].y == xy[1].y && xy[2].y == xy[3].y && xy[0].x == xy[3].x && xy[1].x == xy[2].x &&
        uv[0].y == uv[1].y && uv[2].y == uv[3].y && uv[0].x == uv[3].x && uv[1].x == uv[2].x))
    return false;
  // Left to right and top to bottom on the screen, with the texture coordinates there.
  float x0 = xy[0].x, x1 = xy[1].x, u0 = uv[0].x, u1 = uv[1].x;
  float y0 = xy[3].y, y1 = xy[0].y, v0 = uv[3].y, v1 = uv[0].y;
  if (x0 > x1) std::swap(x0, x1), std::swap(u0, u1);
  if (y0 > y1) std::swap(y0, y1), std::swap(v0, v1);
  if (!(x1 > x0) || !(y1 > y0)) return true;

  if (texture != sized_) {
    sized_ = texture;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &texture_w_, &texture_h_) != 0)
      texture_w_ = texture_h_ = 1;
  }
  const float tex_w = (u1 - u0) * float(texture_w_), tex_h = (v1 - v0) * float(texture_h_);
  const float out_w = (x1 - x0) * scale_x_, out_h = (y1 - y0) * scale_y_;
  if (tex_w > 0 && tex_h > 0 && std::fabs(out_w - tex_w) <= kOneToOneSlack &&
      std::fabs(out_h - tex_h) <= kOneToOneSlack) {
    // On whole output pixels, centred where the quad was, cut to the area by whole texels.
    const float w = std::round(tex_w), h = std::round(tex_h);
    const float left = std::round((x0 + x1) * 0.5f * scale_x_ - w * 0.5f);
    const float top = std::round((y0 + y1) * 0.5f * scale_y_ - h * 0.5f);
    const float cl = std::max(left, 0.f), cr = std::min(left + w, std::round(width_ * scale_x_));
    const float ct = std::max(top, 0.f), cb = std::min(top + h, std::round(height_ * scale_y_));
    if (!(cr > cl) || !(cb > ct)) return true;
    const float tx = std::round(u0 * float(texture_w_)) - left + kTexelBias;
    const float ty = std::round(v0 * float(texture_h_)) - top + kTexelBias;
    const float iu = 1.f / float(texture_w_), iv = 1.f / float(texture_h_);
    const float ul = (tx + cl) * iu, ur = std::min((tx + cr) * iu, 1.f);
    const float vt = (ty + ct) * iv, vb = std::min((ty + cb) * iv, 1.f);
    const float l = cl / scale_x_, r = cr / scale_x_, t = ct / scale_y_, b = cb / scale_y_;
    const SDL_FPoint p[4] = {{l, b}, {r, b}, {r, t}, {l, t}};
    const SDL_FPoint q[4] = {{ul, vb}, {ur, vb}, {ur, vt}, {ul, vt}};
    Put(p, q, color, false);
    Cover(l, t, r, b);
    return true;
  }
  // Scaled or mirrored: cut to the area, the texture coordinates following.
  const float cl = std::max(x0, 0.f), cr = std::min(x1, width_);
  const float ct = std::max(y0, 0.f), cb = std::min(y1, height_);
  if (!(cr > cl) || !(cb > ct)) return true;
  const float du = (u1 - u0) / (x1 - x0), dv = (v1 - v0) / (y1 - y0);
  const float ul = u0 + du * (cl - x0), ur = u0 + du * (cr - x0);
  const float vt = v0 + dv * (ct - y0), vb = v0 + dv * (cb - y0);
  const SDL_FPoint p[4] = {{cl, cb}, {cr, cb}, {cr, ct}, {cl, ct}};
  const SDL_FPoint q[4] = {{ul, vb}, {ur, vb}, {ur, vt}, {ul, vt}};
  const double area = double(cr - cl) * double(cb - ct);
  Put(p, q, color,
      software_ && !still_ &&
          area * scale_x_ * scale_y_ * std::max(texture_w_, texture_h_) < kMaxTriangleWork);
  Cover(cl, ct, cr, cb);
  return true;
}

void SpriteBatch::Put(const SDL_FPoint xy[4], const SDL_FPoint uv[4], SDL_Color color,
                      bool as_triangles) {
  int first = int(vertices_.size());
  if (software_) color = AlwaysModulated(color);
  for (int i = 0; i < 4; ++i) vertices_.push_back({xy[i], color, uv[i]});
  if (as_triangles) vertices_.back().position.x += kOffRectangle;
  // Triangles 0-1-3 and 1-2-3: SDL's software renderer turns the other split of an upright
  // quad into a scaled blit that reads the wrong part of an atlas page.
  for (int i : {0, 1, 3, 1, 2, 3}) indices_.push_back(first + i);
  ++quads_;
}

void SpriteBatch::Flush() {
  if (!vertices_.empty() && renderer_) {
    SDL_RenderGeometry(renderer_, texture_, vertices_.data(), int(vertices_.size()),
                       indices_.data(), int(indices_.size()));
    ++draw_calls_;
    if (std::find(sent_.begin(), sent_.end(), texture_) == sent_.end()) sent_.push_back(texture_);
  }
  vertices_.clear();
  indices_.clear();
  texture_ = nullptr;
}

}  // namespace eng
