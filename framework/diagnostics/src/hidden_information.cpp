#include "framework/diagnostics/hidden_information.h"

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
  if (SceneLoadingState::IsLoadingLevel()) return;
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
  clicksInRow = 0;
  Diagnostics::state().taps = 0;
}

void HiddenInformation::OnDestroy() { DelayedCallHandler::StopDelayedCall(clear_call_); }

void HiddenInformation::ShowAccessWindow() {
  Diagnostics::State& s = Diagnostics::state();
  if (eng::SceneManager::GetSceneByName(menu_scene)) return;  // already open
  eng::Scene* left = eng::SceneManager::GetActiveScene();
  std::string back = left ? left->name() : std::string();
  eng::Scene* menu = eng::SceneManager::CreateScene(menu_scene);
  eng::SceneManager::SetActiveScene(menu);
  if (left) eng::SceneManager::UnloadSceneAsync(left);
  eng::log::Info("Hidden menu: opened over scene '" + back + "'");

  eng::GameObject* camera_object = eng::GameObject::Create("Camera");
  camera_object->AddComponent<eng::AudioListener>();
  auto* camera = camera_object->AddComponent<eng::Camera>();
  camera->clearFlags = eng::CameraClearFlags::SolidColor;
  camera->backgroundColor = kMenuBackground;

  if (eng::Application::isEditor()) {
    ShowWindow(back);
    return;
  }
  // The gate lives as long as the menu's scene; Cancel loads the scene that was left.
  s.gate.reset();
  s.gate.emplace(AccessGateWindow::HiddenMenuGate(
      [](const std::string& scene) {
        // The gate's own objects go at the end of the frame; the wrapper may go now.
        Diagnostics::state().gate.reset();
        ShowWindow(scene);
      },
      back));
}

void HiddenInformation::ShowWindow(const std::string& backToSceneName) {
  Diagnostics::State& s = Diagnostics::state();
  s.window.reset();
  s.window = std::make_unique<HiddenWindow>(backToSceneName);
  s.opened = true;
}

}  // namespace Tesk
