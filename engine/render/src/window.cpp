#include "engine/render/window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/frame_capture.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"

namespace eng {
namespace {
constexpr int kMaxCaptureScale = 8;

struct State {
  Window* window = nullptr;  // open until the engine shuts down, which deletes it
};

Window*& Current() { return ProcessState::Get<State>().window; }

// The first accelerated render driver that starts on the window, in SDL's order (opengl, then
// opengles2 on Linux); `why` gets the first driver's error when none does. Headless, SDL's
// offscreen video driver gives them an EGL pbuffer: the GPU where there is one, else Mesa's
// CPU rasteriser.
SDL_Renderer* CreateAccelerated(SDL_Window* w, Uint32 flags, std::string& why) {
  // Naming a driver turns SDL's command batching off; nothing here mixes in calls of its own.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED))
      continue;
    if (SDL_Renderer* r = SDL_CreateRenderer(w, i, flags)) return r;
    if (why.empty()) why = std::string(info.name) + ": " + SDL_GetError();
  }
  if (why.empty()) why = "SDL has no accelerated render driver";
  return nullptr;
}

// The renderer `choice` asks for, or null with the reason logged.
SDL_Renderer* CreateRenderer(SDL_Window* w, RendererChoice choice) {
  if (choice != RendererChoice::Software) {
    // A hidden window has no display to wait for.
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (!Application::isHeadless()) flags |= SDL_RENDERER_PRESENTVSYNC;
    std::string why;
    if (SDL_Renderer* r = CreateAccelerated(w, flags, why)) return r;
    if (choice == RendererChoice::Gpu) {
      log::Error("cannot draw with the accelerated renderer (--renderer gpu): " + why);
      return nullptr;
    }
    log::Info("no accelerated renderer (" + why + "); drawing with the software renderer");
  }
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
  return r;
}
}  // namespace

Window* Window::Get() { return Current(); }

Window* Window::Open(const std::string& title) {
  if (Current()) return Current();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (Application::isHeadless()) {
    flags |= SDL_WINDOW_HIDDEN;
    // The software renderer's frame stays in memory: no GL driver is loaded to show it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   Screen::width(), Screen::height(), flags);
  if (!w) {
    log::Error(std::string("cannot open the window: ") + SDL_GetError());
    return nullptr;
  }
  auto* win = new Window();
  win->window_ = w;
  // Most headless runs draw nothing, and the accelerated renderer's driver takes tens of
  // milliseconds and megabytes to load: there it is made for the first drawn frame. Insisting
  // on it checks at once.
  bool now = !Application::isHeadless() || Engine::options().renderer == RendererChoice::Gpu;
  if (now && !win->MakeRenderer()) {
    SDL_DestroyWindow(w);
    delete win;
    return nullptr;
  }
  Current() = win;
  Engine::AddSystem(win);
  // Which renderer drew the run's pictures, or none.
  Engine::AddDumpSection("renderer", [] {
    Window* w = Get();
    if (!w || w->frames_drawn_ == 0) return nlohmann::json("none");
    return nlohmann::json(w->accelerated_ ? "gpu" : "software");
  });
  return win;
}

bool Window::MakeRenderer() {
  renderer_ = CreateRenderer(window_, Engine::options().renderer);
  if (!renderer_) return false;
  SDL_RendererInfo info;
  accelerated_ =
      SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED);
  // The offscreen driver's pbuffer swap does nothing: unfinished, Mesa queues frame after frame
  // (hundreds of MB) and the next texture upload waits for all of them.
  if (accelerated_ && SDL_strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0)
    finish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  logical_w_ = Screen::width();
  logical_h_ = Screen::height();
  SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
  return true;
}

SDL_Renderer* Window::renderer() {
  if (!renderer_ && !renderer_failed_) renderer_failed_ = !MakeRenderer();
  return renderer_;
}

int Window::AddDrawer(std::function<void()> draw) {
  drawers_.emplace_back(next_drawer_, std::move(draw));
  return next_drawer_++;
}

void Window::RemoveDrawer(int id) {
  std::erase_if(drawers_, [id](auto& d) { return d.first == id; });
}

void Window::RequestCapture(std::string path, int scale) {
  FrameCapture::Ask(std::move(path), std::clamp(scale, 1, kMaxCaptureScale));
}

void Window::DrawFrame() {
  ++frames_drawn_;
  SceneRenderer::Draw(renderer_, Screen::width(), Screen::height(), clearColor);
  for (size_t i = 0; i < drawers_.size(); ++i) {
    try {
      drawers_[i].second();
    } catch (...) {
      log::CurrentException("Draw");
    }
  }
  SceneRenderer::DrawOverInterface(renderer_, Screen::width(), Screen::height());
}

SurfacePtr Window::ReadBackBuffer() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return nullptr;
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  if (surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                      surface->pitch) != 0)
    surface.reset();
  if (!surface) log::Error(std::string("cannot read the frame: ") + SDL_GetError());
  return surface;
}

SurfacePtr Window::CaptureSurface(int scale) {
  if (!renderer()) return nullptr;
  scale = std::clamp(scale, 1, kMaxCaptureScale);
  int w = Screen::width() * scale, h = Screen::height() * scale;
  SDL_Texture* target =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) {
    log::Error("cannot capture at " + std::to_string(w) + "x" + std::to_string(h) + ": " +
               SDL_GetError());
    return nullptr;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SurfacePtr surface;
  if (SDL_SetRenderTarget(renderer_, target) == 0) {
    SDL_RenderSetScale(renderer_, float(scale), float(scale));
    DrawFrame();
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (surface && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels,
                                        surface->pitch) != 0)
      surface.reset();
    SDL_SetRenderTarget(renderer_, previous);
  }
  if (!surface) log::Error(std::string("cannot capture the frame: ") + SDL_GetError());
  SDL_DestroyTexture(target);
  return surface;
}

bool Window::Save(SDL_Surface* surface, const std::string& path) {
  if (surface && IMG_SavePNG(surface, path.c_str()) == 0) return true;
  log::Error("cannot write the screenshot " + path + ": " + SDL_GetError());
  return false;
}

bool Window::CaptureNow(const std::string& path, int scale) {
  SurfacePtr surface = CaptureSurface(scale);
  return Save(surface.get(), path);
}

bool Window::fullscreen() const {
  Uint32 desktop = SDL_WINDOW_FULLSCREEN_DESKTOP;
  return (SDL_GetWindowFlags(window_) & desktop) == desktop;
}

void Window::ToggleFullscreen() {
  if (Application::isHeadless()) return;
  bool leaving = fullscreen();
  if (!leaving) SDL_GetWindowSize(window_, &windowed_w_, &windowed_h_);
  if (SDL_SetWindowFullscreen(window_, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    log::Warning(std::string("cannot change to or from fullscreen: ") + SDL_GetError());
    return;
  }
  // Not every video driver gives the window its old size back.
  if (leaving && windowed_w_ > 0) SDL_SetWindowSize(window_, windowed_w_, windowed_h_);
  // The size event may come late or not at all (a window already at the desktop's size).
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) Screen::SetSize(w, h);
}

void Window::FrameStart() {
  if (Input::GetKeyDown(SDLK_F11)) ToggleFullscreen();
}

void Window::Render() {
  std::optional<FrameCapture::Request> capture = FrameCapture::Take();
  const std::string& shot = Engine::options().screenshot;
  bool last_shot = !shot.empty() && Engine::IsLastFrame();
  // Nobody sees a headless frame unless its picture is written.
  if (Application::isHeadless() && !Engine::options().draw_every_frame && !capture && !last_shot)
    return;
  if (!renderer()) {  // logged when it failed
    if (last_shot || (capture && capture->asked_by_run)) Engine::OutputFailed();
    return;
  }
  if (logical_w_ != Screen::width() || logical_h_ != Screen::height()) {
    logical_w_ = Screen::width();
    logical_h_ = Screen::height();
    SDL_RenderSetLogicalSize(renderer_, logical_w_, logical_h_);
  }
  DrawFrame();
  if (capture) {
    // The frame as drawn, or drawn once more on a larger target.
    int scale = std::clamp(capture->scale, 1, kMaxCaptureScale);
    SurfacePtr surface = scale == 1 ? ReadBackBuffer() : CaptureSurface(scale);
    if (!Save(surface.get(), capture->path) && capture->asked_by_run) Engine::OutputFailed();
  }
  if (last_shot && !Save(ReadBackBuffer().get(), shot)) Engine::OutputFailed();
  Present();
}

void Window::Present() {
  if (!renderer_) return;
  SDL_RenderPresent(renderer_);
  if (finish_) finish_();
}

void Window::Shutdown() {
  Atlas::ReleaseTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  renderer_ = nullptr;
  window_ = nullptr;
  if (Current() == this) Current() = nullptr;
  Engine::RemoveSystem(this);
  delete this;
}

}  // namespace eng
