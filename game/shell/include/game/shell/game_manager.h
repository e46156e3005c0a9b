// The game scene's backbone: switches layouts behind a full-screen fade, runs touch dispatch
// and the active layout each frame, owns the game-wide pause, and handles the back key,
// quitting and the screenshot key.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/shell/base_controller.h"
#include "game/shell/live_instance.h"
#include "game/shell/scenes.h"

namespace eng {
class SpriteRenderer;
class EventSystem;
}  // namespace eng

class GameManager : public eng::Component {
 public:
  using Callback = std::function<void()>;

  // One registered layout: its root and its controller's operations.
  struct SceneReference {
    eng::Handle<eng::GameObject> reference;
    Callback Init;
    Callback Release;
    Callback Process;
  };

  // The scene references of the game manager. Required: the full-screen cover it fades.
  struct Wiring {
    eng::SpriteRenderer* fade_screen = nullptr;
  };

  static GameManager* Instance() { return LiveInstance<GameManager>::Get(); }

  // Takes the scene references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);

  bool paused = false;
  // From the start of a transition until the new layout has faded in.
  bool loading = false;
  std::map<Scenes, SceneReference> layouts;
  // The current or target layout; it changes at the start of a transition.
  Scenes currentLayout = Scenes::None;
  SceneReference currentEntry;
  eng::Handle<eng::SpriteRenderer> fadeScreen;
  float fadeTime = 0.5f;  // seconds, one fade from transparent to opaque or back
  std::vector<Scenes> not_allowed_small_banner{Scenes::Splash};
  std::vector<Scenes> not_allowed_interstitial{Scenes::Splash, Scenes::Menu};
  std::vector<Scenes> rate_me_after_end{Scenes::Playground};
  int ScreenshotSize = 1;
  bool interstitial_closed = true;
  eng::Tween fade_anim;

  void LayoutTransition(Scenes to);
  void Pause(bool pause);
  void ExitGame();
  void LayoutBack();
  void SceneTransition(bool open, Callback callback);
  void AnimateFadeScreen(Callback callback, eng::SpriteRenderer* fade_image, float target_alpha,
                         float fadeTime, bool use_tween);
  void EnableInput(bool enable);
  bool CanContinueTransition() const { return interstitial_closed; }
  void OnInterClosed() { interstitial_closed = true; }

  // Advertising hooks; this game shows no advertising, so they do nothing.
  void OnScreenObscured(Scenes from, Scenes to);
  void RepositionBanner(Scenes target_scene);
  void ShowBigBanner(Scenes current_scene);

  // The layout's registered entry; null for a value that was never registered.
  const SceneReference* Find(Scenes layout) const;

 protected:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void Init();
  void Register(Scenes layout, BaseController* controller);
  void StartLayout();
  void TakeScreenshot();
  void ResumeFade();

  eng::Handle<eng::EventSystem> event_system_;
  eng::RoutineHandle fade_routine_;
  LiveInstance<GameManager> live_{this};
};
