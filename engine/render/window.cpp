/*
 * Opens the program's single window with its renderer, draws each frame through the registered
 * drawers and writes screenshots as PNG. Open registers the window as an engine system; Render
 * then clears, runs the drawers, saves a picture if one is due, and presents. Shutdown undoes Open
 * and deletes the object, so pointers from Get must not outlive it.
 */
#include "engine/render/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace eng {
namespace {
// Set only once both window and renderer exist, so a failed Open leaves it null and can be tried
// again.
Window* g_window = nullptr;
}

Window* Window::Get() { return g_window; }

Window* Window::Open(const std::string& title) {
  if (g_window) return g_window;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (Application::isHeadless()) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   Screen::width(), Screen::height(), flags);
  if (!w) {
    log::Error(std::string("cannot open the window: ") + SDL_GetError());
    return nullptr;
  }
  auto* win = new Window();
  win->window_ = w;
  if (!Application::isHeadless())
    win->renderer_ = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Must be read before the software fallback fills renderer_. Headless runs skip the accelerated
  // attempt, so they end up false here too.
  win->accelerated_ = win->renderer_ != nullptr;
  if (!win->renderer_) win->renderer_ = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!win->renderer_) {
    log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
    SDL_DestroyWindow(w);
    delete win;
    return nullptr;
  }
  // Drawers work in screen units; SDL scales them to the output, which may have more pixels on a
  // high-DPI display.
  SDL_RenderSetLogicalSize(win->renderer_, Screen::width(), Screen::height());
  g_window = win;
  Engine::AddSystem(win);
  return win;
}

int Window::AddDrawer(std::function<void()> draw) {
  drawers_.emplace_back(next_drawer_, std::move(draw));
  // Ids count up and are not reused, so removing an id twice does nothing the second time.
  return next_drawer_++;
}

void Window::RemoveDrawer(int id) {
  std::erase_if(drawers_, [id](auto& d) { return d.first == id; });
}

void Window::RequestCapture(std::string path, int scale) {
  // One request is held at a time: a later one before the next frame replaces it.
  capture_path_ = std::move(path);
  capture_scale_ = scale < 1 ? 1 : scale;
}

void Window::DrawFrame() {
  SDL_SetRenderDrawColor(renderer_, Uint8(clearColor.r * 255), Uint8(clearColor.g * 255),
                         Uint8(clearColor.b * 255), 255);
  SDL_RenderClear(renderer_);
  for (size_t i = 0; i < drawers_.size(); ++i) {
    // A drawer that throws is logged and the ones after it still draw.
    try {
      drawers_[i].second();
    } catch (...) {
      log::CurrentException("Draw");
    }
  }
}

bool Window::CaptureNow(const std::string& path) {
  int w = 0, h = 0;
  // The picture takes the renderer's output size, which can exceed the screen size.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                 surface->pitch) == 0 &&
            IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) log::Error("cannot write the screenshot " + path + ": " + SDL_GetError());
  return ok;
}

void Window::Render() {
  DrawFrame();
  const std::string& shot = Engine::options().screenshot;
  // Saving comes before presenting, since SDL leaves the back buffer's contents undefined
  // afterwards.
  if (!capture_path_.empty()) {
    CaptureNow(capture_path_);
    capture_path_.clear();
  } else if (!shot.empty() && Engine::IsLastFrame()) {
    CaptureNow(shot);
  }
  SDL_RenderPresent(renderer_);
}

void Window::Shutdown() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (g_window == this) g_window = nullptr;
  Engine::RemoveSystem(this);
  delete this;
}

}  // namespace eng
