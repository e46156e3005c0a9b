#include "engine/render/sprite_batch.h"

namespace eng {

void SpriteBatch::Begin(SDL_Renderer* renderer, float width, float height) {
  Flush();
  renderer_ = renderer;
  width_ = width;
  height_ = height;
  draw_calls_ = quads_ = 0;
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
  int first = int(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({xy[i], color, uv[i]});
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
  }
  vertices_.clear();
  indices_.clear();
  texture_ = nullptr;
}

}  // namespace eng
