// The game's door to the scene loader: scenes by the Scenes enumeration, and the engine's
// active-scene change as a typed event. Also the two components that switch scenes without
// code: a button, and the back key.
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "framework/core/delegate.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/scenes.h"
#include "framework/ui/pointer_click_base.h"

namespace Tesk {

class SceneLoader : public SceneManagement::SceneLoaderBase {
 public:
  using SceneLoadedHandler = Delegate<void(Scenes from, Scenes to)>;

  static void AddOnSceneLoaded(SceneLoadedHandler handler);
  static void RemoveOnSceneLoaded(const SceneLoadedHandler& handler);

  static Scenes GetCurrentScene();
  static SceneManagement::TransitionPtr SwitchToScene(Scenes target_scene,
                                                      float fade_duration = -1);
  using SceneLoaderBase::SwitchToScene;
  // There is no ad module: with `show_ads` an error line, and the change without an ad.
  static SceneManagement::TransitionPtr SimulateTransition(Action on_screen_obscured,
                                                           bool show_ads = true,
                                                           float override_duration = -1);
};

// A click switches to `safeTarget` when set, otherwise to `target`.
class GoToSceneButton : public PointerClickBase {
 public:
  std::string safeTarget;
  bool resetGameMode = false;
  Scenes target = Scenes::None;

  void Click();

 protected:
  void Click(eng::PointerEventData& event) override;
};

// The back key switches to `sceneName` when set, otherwise to `target_scene`.
class SwitchBackToScene : public eng::Component {
 public:
  std::string sceneName;
  Scenes target_scene = Scenes::None;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnKey(eng::KeyCode key);
};

}  // namespace Tesk
