// The program's window and its SDL renderer (as `--renderer` asks: accelerated where available,
// headless too, software as the fallback), the drawing phase of the frame and screen capture.
//
// A frame draws the scene camera by camera (SceneRenderer), then the drawers in the order
// they were added (screen-space layers such as canvases and overlays), in screen pixels with
// the origin at the top left. F11 toggles a desktop-sized fullscreen window; the screen size
// follows the window.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/image_decoder.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class Window final : public EngineSystem {
 public:
  // Opens the window (hidden when headless) at the engine's screen size.
  static Window* Open(const std::string& title);
  static Window* Get();

  // The renderer, made on first use (headless, the first drawn frame's); null when it cannot be.
  SDL_Renderer* renderer();
  // The renderer if it has been made; makes none.
  SDL_Renderer* madeRenderer() const { return renderer_; }
  SDL_Window* sdl() const { return window_; }
  // SDL's accelerated renderer draws (a GPU, or Mesa's CPU rasteriser); else its software one.
  // False until the renderer is made.
  bool accelerated() const { return accelerated_; }
  // Frames drawn so far; headless runs skip the frames whose picture is not used.
  int64_t framesDrawn() const { return frames_drawn_; }
  // Shown where no camera clears the screen.
  Color clearColor = {0.f, 0.f, 0.f, 1.f};

  // Draw callbacks in the order added, after the scene's cameras. A capture at more than the
  // screen size draws the frame once more, so a drawer must only draw.
  int AddDrawer(std::function<void()> draw);
  void RemoveDrawer(int id);

  // Captures this frame, drawn headless too, to a PNG at `scale` times the screen size (1 to 8).
  void RequestCapture(std::string path, int scale = 1);
  // Draws the current state once more at `scale` times the screen size and writes it.
  bool CaptureNow(const std::string& path, int scale = 1);
  // The same drawing as RGBA32 pixels; null (and a log line) on failure.
  SurfacePtr CaptureSurface(int scale = 1);

  // Shows the drawn frame. On the offscreen video driver the accelerated renderer's driver is
  // waited for too: its swap does nothing, so frames would queue up unfinished.
  void Present();
  // Desktop-sized fullscreen and back; nothing when headless.
  void ToggleFullscreen();
  bool fullscreen() const;

  void FrameStart() override;
  void Render() override;
  void Shutdown() override;

 private:
  Window() = default;
  bool MakeRenderer();
  void DrawFrame();
  SurfacePtr ReadBackBuffer();
  bool Save(SDL_Surface* surface, const std::string& path);
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool accelerated_ = false;
  bool renderer_failed_ = false;
  void (*finish_)() = nullptr;  // the GL driver's glFinish, on the offscreen video driver
  int64_t frames_drawn_ = 0;
  int logical_w_ = 0, logical_h_ = 0;
  int windowed_w_ = 0, windowed_h_ = 0;  // the size to go back to from fullscreen
  std::vector<std::pair<int, std::function<void()>>> drawers_;
  int next_drawer_ = 1;
};

}  // namespace eng
