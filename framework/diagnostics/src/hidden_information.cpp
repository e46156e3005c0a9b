#include "framework/diagnostics/hidden_information.h"

#include <memory>

#include "diagnostics_state.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "framework/core/delayed_call_handler.h"
#include "framework/core/scene_loading_state.h"

namespace Tesk {
namespace Diagnostics {

State& state() { return eng::ProcessState::Get<State>(); }

}  // namespace Diagnostics

namespace {

const eng::Color kMenuBackground(140 / 255.f, 57 / 255.f, 57 / 255.f, 1);

}  // namespace

AtomicHandlerList<HiddenInformation::CreateGuiHandler>& HiddenInformation::onCreateGUI() {
  return Diagnostics::state().create_gui;
}

bool HiddenInformation::isOpened() { return Diagnostics::state().opened; }

void HiddenInformation::OnPointerClick(eng::PointerEventData&) { Tap(); }

void HiddenInformation::Tap() {
  if (!active) return;
  // Leaving now would unload the scene under the loader's transition.
  if (SceneLoadingState::IsLoadingLevel()) {
    eng::log::Info("Hidden menu: a tap during a scene transition is not counted");
    return;
  }
  if (clicksInRow == 0) {
    eng::Handle<HiddenInformation> self = this;
    clear_call_ = DelayedCallHandler::DelayedCall(
        [self] {
          if (HiddenInformation* h = self.get()) h->ClearCountClicks();
        },
        clear_clicks_seconds, false);
  }
  ++clicksInRow;
  Diagnostics::state().taps = clicksInRow;
  int needed = eng::Application::isEditor() ? clicks_to_open_editor : clicks_to_open;
  if (clicksInRow <= needed) return;
  DelayedCallHandler::StopDelayedCall(clear_call_);
  clicksInRow = 0;
  Diagnostics::state().taps = 0;
  ShowAccessWindow();
}

void HiddenInformation::ClearCountClicks() {
  if (clicksInRow > 0)
    eng::log::Info("Hidden menu: " + std::to_string(clicksInRow) +
                   " taps in 8 s, not enough to open; the count starts again");
  clicksInRow = 0;
  Diagnostics::state().taps = 0;
}

void HiddenInformation::OnDestroy() {
  DelayedCallHandler::StopDelayedCall(clear_call_);
  if (clicksInRow > 0) Diagnostics::state().taps = 0;
}

namespace {

// The menu's camera, then the gate (or, inside the editor, the window at once).
void OpenMenuScene(const std::string& back) {
  eng::GameObject* camera_object = eng::GameObject::Create("Camera");
  camera_object->AddComponent<eng::AudioListener>();
  auto* camera = camera_object->AddComponent<eng::Camera>();
  camera->clearFlags = eng::CameraClearFlags::SolidColor;
  camera->backgroundColor = kMenuBackground;

  if (eng::Application::isEditor()) {
    HiddenInformation::ShowWindow(back);
    return;
  }
  // The gate lives as long as the menu's scene; Cancel loads the scene that was left.
  Diagnostics::State& s = Diagnostics::state();
  s.gate.reset();
  s.gate.emplace(AccessGateWindow::HiddenMenuGate(
      [](const std::string& scene) {
        // The gate's own objects go at the end of the frame; the wrapper may go now.
        Diagnostics::state().gate.reset();
        HiddenInformation::ShowWindow(scene);
      },
      back));
}

}  // namespace

void HiddenInformation::ShowAccessWindow() {
  if (eng::SceneManager::GetSceneByName(menu_scene)) return;  // already open
  eng::Scene* left = eng::SceneManager::GetActiveScene();
  std::string back = left ? left->name() : std::string();
  eng::Scene* menu = eng::SceneManager::CreateScene(menu_scene);
  eng::SceneManager::SetActiveScene(menu);
  eng::log::Info("Hidden menu: opened over scene '" + back + "'");
  // The gate comes once the scene left has gone, with its event system: the gate makes one
  // of its own in the menu's scene only when none is left.
  std::shared_ptr<eng::AsyncOperation> unload =
      left ? eng::SceneManager::UnloadSceneAsync(left) : nullptr;
  if (!unload) {
    OpenMenuScene(back);
    return;
  }
  unload->completed = [back](eng::AsyncOperation&) {
    if (eng::SceneManager::GetSceneByName(menu_scene)) OpenMenuScene(back);
  };
}

void HiddenInformation::ShowWindow(const std::string& backToSceneName) {
  Diagnostics::State& s = Diagnostics::state();
  s.window.reset();
  s.window = std::make_unique<HiddenWindow>(backToSceneName);
  s.opened = true;
}

}  // namespace Tesk
