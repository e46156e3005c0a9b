// Pictures of runs of renderers kept from one frame to the next: a run drawn into a
// screen-sized target texture once is laid onto the screen in one copy while it stays the
// same. A run that starts a camera's drawing holds the camera's clear and its light too, and
// is copied as it is. Any other is drawn unlit onto a clear picture and laid over what is
// below it, lit then: its colours already carry their alpha, which renderers that blend
// premultiplied colours take as they are, while the software renderer gets straight colours,
// lit, from a copy of the picture's pixels (lights drift all the time; the renderers under
// them seldom move).
// Internal to the render module.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {
class Camera;
}

namespace eng::render_internal {

struct LayerPicture {
  // The run it is for: its camera and the creation serial of its first renderer.
  const Camera* camera = nullptr;
  uint32_t first = 0;
  uint64_t signature = 0;    // of what the texture shows; 0 while it shows nothing
  bool opaque = false;       // holds the camera's clear: copied, not laid over
  SDL_Rect box{0, 0, 0, 0};  // what its drawing covered, in output pixels
  // The run's signature when it was last drawn straight onto the screen, and when.
  uint64_t seen = 0;
  int64_t seen_frame = -1;
  bool worth = false;  // that drawing covered enough of the screen to be kept
  int64_t used_frame = -1;
  SDL_Texture* texture = nullptr;
  // Laid over others by the software renderer: its premultiplied, unlit pixels in the box,
  // and the light its texture shows them in.
  std::vector<uint32_t> unlit;
  uint32_t lit = 0;
};

class LayerPictures {
 public:
  static constexpr size_t kCount = 3;

  LayerPicture* Find(const Camera* camera, uint32_t first);
  // A picture for a new run: a free one, or the one least recently used before `frame`.
  LayerPicture* Take(const Camera* camera, uint32_t first, int64_t frame);

  // Points the drawing at the picture's texture, cleared to `clear` (opaque) or to nothing,
  // with drawing-area pixels scaled as on the screen. False when it has no texture.
  bool BeginDrawing(LayerPicture& picture, SDL_Renderer* renderer, Color clear, float scale_x,
                    float scale_y);
  // Back to the screen; `box` is what the drawing covered, in drawing-area pixels.
  void EndDrawing(LayerPicture& picture, SDL_Renderer* renderer, float x0, float y0, float x1,
                  float y1);
  // Lays the picture onto the screen, under `light` unless it holds the camera's clear.
  void Show(LayerPicture& picture, SDL_Renderer* renderer, Color light);

  // Frees the textures; before their renderer goes.
  void Release();

 private:
  void Light(LayerPicture& picture, Color light);

  std::array<LayerPicture, kCount> pictures_;
  SDL_Renderer* renderer_ = nullptr;  // of the textures
  int width_ = 0, height_ = 0;        // the textures' size, output pixels
  float scale_x_ = 1, scale_y_ = 1;   // output pixels per drawing-area pixel
  bool premultiplied_ = false;        // the renderer lays premultiplied colours
  std::vector<uint32_t> pixels_;      // a picture's straight, lit pixels on their way up
};

}  // namespace eng::render_internal
