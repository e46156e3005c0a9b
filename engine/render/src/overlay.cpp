#include "engine/render/overlay.h"

#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/render/window.h"

namespace eng::Overlay {
namespace {

// Builds the overlay's frame once a frame, after the game's callbacks, and draws it as the
// window's last drawer (a capture draws it again from the same frame).
class OverlaySystem final : public EngineSystem {
 public:
  bool enabled = false;
  bool wants_pointer = false;
  int drawer = 0;
  int64_t built_frame = -1;
  std::vector<std::pair<int, std::function<void()>>> windows;
  int next_id = 1;

  void Build() {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {float(Screen::width()), float(Screen::height())};
    io.DeltaTime = std::max(1e-4f, Time::unscaledDeltaTime());
    // Finger 0 is the pointer; screen y runs up in the engine and down in the overlay.
    bool down = false;
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch& t = Input::GetTouch(i);
      if (t.fingerId != 0) continue;
      io.MousePos = {t.position.x, float(Screen::height()) - t.position.y};
      down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
    io.MouseDown[0] = down;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    for (size_t i = 0; i < windows.size(); ++i) {
      try {
        windows[i].second();
      } catch (...) {
        log::CurrentException("Overlay");
      }
    }
    ImGui::Render();
    wants_pointer = io.WantCaptureMouse;
  }

  // The overlay's windows take their input whether or not the frame is drawn.
  void BeforeDraw() override {
    if (!enabled) return;
    built_frame = Time::frameCount();
    Build();
  }

  void Draw() {
    if (enabled && built_frame == Time::frameCount())
      ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  }

  void Shutdown() override {
    if (Window* w = Window::Get()) w->RemoveDrawer(drawer);
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui::DestroyContext();
    Engine::RemoveSystem(this);
    Instance() = nullptr;
    delete this;
  }

  static OverlaySystem*& Instance();
};

// The overlay while it runs; it deletes itself at the engine's shutdown.
struct State {
  OverlaySystem* system = nullptr;
};

OverlaySystem*& OverlaySystem::Instance() { return ProcessState::Get<State>().system; }

}  // namespace

bool Init() {
  if (OverlaySystem::Instance()) return true;
  Window* window = Window::Get();
  if (!window) return false;
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the program
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDLRenderer_Init(window->renderer())) {
    log::Error("the overlay could not start on this renderer");
    ImGui::DestroyContext();
    return false;
  }
  auto* system = new OverlaySystem();
  system->drawer = window->AddDrawer([system] { system->Draw(); });
  OverlaySystem::Instance() = system;
  Engine::AddSystem(system);
  return true;
}

bool isReady() { return OverlaySystem::Instance() != nullptr; }

void SetEnabled(bool on) {
  if (auto* s = OverlaySystem::Instance()) s->enabled = on;
}

bool enabled() { return OverlaySystem::Instance() && OverlaySystem::Instance()->enabled; }

int AddWindow(std::function<void()> draw) {
  auto* s = OverlaySystem::Instance();
  if (!s) return 0;
  s->windows.emplace_back(s->next_id, std::move(draw));
  return s->next_id++;
}

void RemoveWindow(int id) {
  if (auto* s = OverlaySystem::Instance())
    std::erase_if(s->windows, [id](auto& w) { return w.first == id; });
}

bool wantsPointer() {
  auto* s = OverlaySystem::Instance();
  return s && s->enabled && s->wants_pointer;
}

}  // namespace eng::Overlay
