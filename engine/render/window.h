// The program's window and its SDL renderer (accelerated where available, software as
// the fallback), the drawing phase of the frame and screen capture to PNG.
#pragma once

#include <functional>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/math.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class Window final : public EngineSystem {
 public:
  // Opens the window (hidden when headless) at the engine's screen size.
  static Window* Open(const std::string& title);
  static Window* Get();

  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* sdl() const { return window_; }
  bool accelerated() const { return accelerated_; }
  Color clearColor = {0.f, 0.f, 0.f, 1.f};

  // Draw callbacks in the order added; the layers above add theirs.
  int AddDrawer(std::function<void()> draw);
  void RemoveDrawer(int id);

  // Captures the next drawn frame at `scale` times the screen size.
  void RequestCapture(std::string path, int scale = 1);
  bool CaptureNow(const std::string& path);

  void Render() override;
  void Shutdown() override;

 private:
  Window() = default;
  void DrawFrame();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool accelerated_ = false;
  std::vector<std::pair<int, std::function<void()>>> drawers_;
  int next_drawer_ = 1;
  std::string capture_path_;
  int capture_scale_ = 1;
};

}  // namespace eng
