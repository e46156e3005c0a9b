// Collects textured quads and sends each run of one texture to the renderer in a single
// geometry call. Its buffers grow to the largest frame and are reused after that.
//
// Upright quads (edges along the screen's axes, the texture upright too) are cut to the
// drawing area with their texture coordinates, and one that shows its texture's pixels one to
// one within a pixel is placed on whole output pixels, so that the software renderer copies
// it as a plain blit. In a run of frames drawn one after another the software renderer draws
// every other quad of a moderate size as two triangles, which take the nearest texels: its
// smooth scaled copy of an upright quad makes a temporary image each time, which a steady
// frame must not (a frame drawn alone, as a headless run's screenshot, keeps the smooth copy).
// It also gets every quad's colour modulated, by one level at most: it remakes a texture's
// blit mapping, allocating, whenever copies from it change between modulated and plain.
#pragma once

#include <SDL.h>

#include <cstdint>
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
  // Output pixels per drawing-area pixel, across and down.
  float outputScaleX() const { return scale_x_; }
  float outputScaleY() const { return scale_y_; }
  int drawCalls() const { return draw_calls_; }  // since Begin
  int quads() const { return quads_; }           // since Begin

  // What the quads added since Begin or ResetCoverage cover, in drawing-area pixels: their
  // area (overlaps counted each time) and the box around them.
  struct Coverage {
    double area = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  const Coverage& coverage() const { return covered_; }
  void ResetCoverage();
  // After drawing onto another target and back: the software renderer keeps one blit mapping
  // a texture, to the target it last copied onto, and remakes it, allocating, on its next
  // copy elsewhere. Each texture sent since ResetCoverage copies one invisible pixel onto the
  // current target, so that this happens now rather than in a later frame.
  void MapTexturesHere();

 private:
  void Put(const SDL_FPoint xy[4], const SDL_FPoint uv[4], SDL_Color color, bool as_triangles);
  void Cover(float x0, float y0, float x1, float y1);
  bool Upright(SDL_Texture* texture, const SDL_FPoint xy[4], const SDL_FPoint uv[4],
               SDL_Color color);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool software_ = false;
  float width_ = 0, height_ = 0, scale_x_ = 1, scale_y_ = 1;
  int64_t frame_ = -1;            // the frame being drawn
  bool still_ = true;             // it is drawn alone, not right after the frame before
  SDL_Texture* sized_ = nullptr;  // the texture whose size is below
  int texture_w_ = 1, texture_h_ = 1;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int draw_calls_ = 0, quads_ = 0;
  Coverage covered_;
  std::vector<SDL_Texture*> sent_;  // textures sent since ResetCoverage
};

}  // namespace eng
