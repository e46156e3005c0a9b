/*
 * Lets game code change scenes and hear of changes by enumeration value, turning values into names
 * and back around SceneLoaderBase, which does the actual work. One engine subscription serves all
 * the scene handlers and exists only while there are some. Two components start a switch, one on a
 * click and one on Escape; in both, a scene name given as text wins over the enumeration value.
 */
#include "framework/scenes/scene_loader.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "framework/core/key_listener.h"
#include "framework/services/analytics_manager.h"

namespace Tesk {
namespace {

struct State {
  std::vector<SceneLoader::SceneLoadedHandler> handlers;
  // Meaningful only while handlers is not empty.
  int engine_subscription = 0;
};
State& S() { return eng::ProcessState::Get<State>(); }

void OnActiveSceneChanged(eng::Scene* from, eng::Scene* to) {
  Scenes old_scene = from ? SceneFromName(from->name()) : Scenes::None;
  Scenes new_scene = to ? SceneFromName(to->name()) : Scenes::None;
  // Walks a copy, so a handler may add or remove handlers during the call; one removed meanwhile
  // is still called this time.
  for (const auto& handler : std::vector(S().handlers)) handler(old_scene, new_scene);
}

}  // namespace

void SceneLoader::AddOnSceneLoaded(SceneLoadedHandler handler) {
  if (!handler) return;
  State& s = S();
  if (s.handlers.empty())
    s.engine_subscription = eng::SceneManager::activeSceneChanged.Add(&OnActiveSceneChanged);
  s.handlers.push_back(std::move(handler));
}

void SceneLoader::RemoveOnSceneLoaded(const SceneLoadedHandler& handler) {
  State& s = S();
  // Adding does not check for duplicates, so a handler added twice needs two removals.
  auto it = std::find(s.handlers.begin(), s.handlers.end(), handler);
  if (it == s.handlers.end()) return;
  s.handlers.erase(it);
  if (s.handlers.empty()) eng::SceneManager::activeSceneChanged.Remove(s.engine_subscription);
}

Scenes SceneLoader::GetCurrentScene() { return SceneFromName(GetCurrentSceneName()); }

SceneManagement::TransitionPtr SceneLoader::SwitchToScene(Scenes target_scene,
                                                          float fade_duration) {
  return SceneLoaderBase::SwitchToScene(SceneName(target_scene), fade_duration);
}

SceneManagement::TransitionPtr SceneLoader::SimulateTransition(Action on_screen_obscured,
                                                               bool show_ads,
                                                               float override_duration) {
  // Asking for ads does not stop the transition: it runs with no ad action after the error line.
  if (show_ads)
    eng::log::Error("Simulate Transition with Ads not supported. Required exist Tesk.ADS module");
  return SceneLoaderBase::SimulateTransition(std::move(on_screen_obscured), nullptr,
                                             override_duration);
}

void GoToSceneButton::Click(eng::PointerEventData&) { Click(); }

void GoToSceneButton::Click() {
  // Happens before the switch is asked for, and stands even if no transition starts.
  if (resetGameMode) AnalyticsManager::set_game_mode(0);
  SceneManagement::SceneLoaderBase::SwitchToScene(
      safeTarget.empty() ? SceneName(target) : safeTarget, -1);
}

void SwitchBackToScene::OnEnable() {
  KeyListener::AddKey(eng::Input::Escape(),
                      KeyListener::KeyHandler::Bind(this, &SwitchBackToScene::OnKey));
}

void SwitchBackToScene::OnDisable() {
  KeyListener::RemoveOnKeyPressed(KeyListener::KeyHandler::Bind(this, &SwitchBackToScene::OnKey));
}

// Goes to the scene set on the component, not to the one shown before.
void SwitchBackToScene::OnKey(eng::KeyCode key) {
  if (key != eng::Input::Escape()) return;
  if (sceneName.empty())
    SceneLoader::SwitchToScene(target_scene, -1);
  else
    SceneManagement::SceneLoaderBase::SwitchToScene(sceneName, -1);
}

}  // namespace Tesk
