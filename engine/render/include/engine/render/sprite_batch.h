// Collects textured quads and sends each run of one texture to the renderer in a single
// geometry call. Its buffers grow to the largest frame and are reused after that.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace eng {

class SpriteBatch {
 public:
  // Starts a run of drawing onto `renderer`, whose drawing area is width × height pixels
  // (quads wholly outside it are dropped).
  void Begin(SDL_Renderer* renderer, float width, float height);
  // A quad with corners in screen pixels (y down) and their texture coordinates, in the same
  // order around the quad.
  void Quad(SDL_Texture* texture, const SDL_FPoint xy[4], const SDL_FPoint uv[4], SDL_Color color);
  // Sends what is pending.
  void Flush();

  SDL_Renderer* renderer() const { return renderer_; }
  int drawCalls() const { return draw_calls_; }  // since Begin
  int quads() const { return quads_; }           // since Begin

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  float width_ = 0, height_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int draw_calls_ = 0, quads_ = 0;
};

}  // namespace eng
