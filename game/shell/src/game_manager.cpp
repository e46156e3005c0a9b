/*
 * Runs the shell as a set of layouts, one of them current. Start registers the controllers and
 * enters the menu; a later LayoutTransition locks input, fades the cover in, releases the old
 * layout, starts the new one and fades the cover out. The loading flag spans that whole path and
 * keeps Update from dispatching touches, the back key or the layout's Process. currentEntry is a
 * copy of the active layout's callbacks, so Update needs no lookup.
 */
#include "game/shell/game_manager.h"

#include <malloc.h>

#include <algorithm>
#include <string>

#include "engine/core/application.h"
#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/core/scene_loading_state.h"
#include "framework/services/analytics_manager.h"
#include "framework/ui/warning_panel.h"
#include "game/shell/input_manager.h"
#include "game/shell/localization_manager.h"
#include "game/shell/menu_controller.h"
#include "game/shell/playground_base.h"
#include "game/shell/screenshot_taker.h"
#include "game/shell/splash_controller.h"
#include "game/shell/tween_init.h"
#include "game/shell/wiring_check.h"

using Tesk::Audio::AudioControllerBase;

void GameManager::Bind(const Wiring& w) {
  fadeScreen = w.fade_screen;
  WiringCheck("GameManager").Require(w.fade_screen, "fade_screen").Report();
}

void GameManager::Start() {
  Init();
  LayoutTransition(Scenes::Menu);
}

void GameManager::Init() {
  eng::Tweens::Setup(TweenInit::GameSettings());

  layouts.clear();
  Register(Scenes::Menu, MenuController::Instance());
  Register(Scenes::Playground, PlaygroundBase::Current());
  Register(Scenes::Splash, SplashController::Instance());

  // Each registered layout starts hidden with the cover up, so the first StartLayout reveals the
  // menu from under it.
  for (auto& [layout, entry] : layouts)
    if (entry.reference) entry.reference->SetActive(false);
  if (fadeScreen) fadeScreen->gameObject()->SetActive(true);

  currentLayout = Scenes::None;
  currentEntry = {};

  if (InputManager::Instance()) InputManager::Instance()->Init();
  if (LocalizationManager::Instance()) LocalizationManager::Instance()->Init();
}

void GameManager::Register(Scenes layout, BaseController* controller) {
  if (!controller) {
    eng::log::Warning(std::string("GameManager: no controller for layout ") + ScenesName(layout));
    return;
  }
  // The callbacks hold a handle and test it on every call, so a controller that is gone by then is
  // skipped.
  eng::Handle<BaseController> c = controller;
  SceneReference entry;
  entry.reference = controller->self;
  entry.Init = [c] {
    if (c) c->Init();
  };
  entry.Release = [c] {
    if (c) c->Release();
  };
  entry.Process = [c] {
    if (c) c->Process();
  };
  layouts[layout] = std::move(entry);
}

const GameManager::SceneReference* GameManager::Find(Scenes layout) const {
  auto it = layouts.find(layout);
  return it == layouts.end() ? nullptr : &it->second;
}

void GameManager::LayoutTransition(Scenes to) {
  const SceneReference* target = Find(to);
  if (!target) {
    // Nothing asks for an unregistered layout; refusing it keeps the current one running.
    eng::log::Error(std::string("GameManager: layout ") + ScenesName(to) + " is not registered");
    return;
  }
  Scenes from = currentLayout;
  // Raised before the fade begins and lowered only in StartLayout, once the cover has opened.
  loading = true;
  currentLayout = to;
  currentEntry = *target;

  // The first transition has nothing to release and the cover is already up from Init, so it goes
  // straight to the start step.
  if (from == Scenes::None) {
    StartLayout();
    return;
  }
  const SceneReference* old = Find(from);
  EnableInput(false);
  // The closure carries its own copy of the old entry, because currentEntry already describes the
  // new layout when the cover has closed.
  SceneTransition(false, [this, from, to, old_entry = old ? *old : SceneReference{}] {
    // Release comes before the object is switched off, so the old controller cleans up while its
    // layout is still active.
    if (old_entry.Release) old_entry.Release();
    if (old_entry.reference) old_entry.reference->SetActive(false);
    if (InputManager::Instance()) InputManager::Instance()->Release();
    AudioControllerBase::Release(false);
    // Returns heap memory freed by the release to the system at a moment when the screen is
    // covered.
    malloc_trim(0);
    OnScreenObscured(from, to);
    // The manager is passed as an argument, not captured: arguments are copied into the coroutine
    // frame, while captures would die with the temporary lambda.
    StartRoutine([](GameManager* self) -> eng::Routine {
      // The gate an interstitial would hold the covered screen on.
      while (!self->CanContinueTransition()) co_await eng::NextFrame{};
      self->StartLayout();
    }(this));
  });
}

// The start step of the new layout: show it, initialise it, then fade the cover open.
void GameManager::StartLayout() {
  // Activation comes before Init, since the menu's Init starts a routine that lasts only as long
  // as its layout is active.
  if (currentEntry.reference) currentEntry.reference->SetActive(true);
  if (currentEntry.Init) currentEntry.Init();
  Tesk::AnalyticsManager::Log(Tesk::AnalyticsEvents::LogScreen, ScenesName(currentLayout));
  SceneTransition(true, [this] {
    loading = false;
    EnableInput(true);
    RepositionBanner(currentLayout);
  });
}

void GameManager::SceneTransition(bool open, Callback callback) {
  // Without a cover the step completes at once, so a transition still goes through and loading is
  // still cleared.
  if (!fadeScreen) {
    if (callback) callback();
    return;
  }
  eng::Handle<eng::GameObject> cover = fadeScreen->gameObject();
  if (open) {
    AnimateFadeScreen(
        [cover, callback] {
          if (cover) cover->SetActive(false);
          if (callback) callback();
        },
        fadeScreen.get(), 0, fadeTime, false);
  } else {
    // The opening fade switches the cover off when it ends, so it has to be switched on again
    // before its alpha rises.
    cover->SetActive(true);
    AnimateFadeScreen(callback, fadeScreen.get(), 1, fadeTime, false);
  }
}

void GameManager::AnimateFadeScreen(Callback callback, eng::SpriteRenderer* fade_image,
                                    float target_alpha, float time, bool use_tween) {
  if (!fade_image) {
    if (callback) callback();
    return;
  }
  if (use_tween) {
    fade_anim = eng::Tweens::Fade(*fade_image, target_alpha, time)
                    .SetUpdate(eng::TweenClock::Unscaled)
                    .OnComplete([callback] {
                      if (callback) callback();
                    })
                    .OnPause([this] { ResumeFade(); });
    return;
  }
  // Only one frame-stepped fade runs on the cover at a time: a newer one takes over.
  StopRoutine(fade_routine_);
  fade_routine_ = StartRoutine([](eng::Handle<eng::SpriteRenderer> image, float target,
                                  float seconds, Callback done) -> eng::Routine {
    if (!image) co_return;
    float alpha = image->color.a;
    float direction = alpha < target ? 1.f : alpha > target ? -1.f : 0.f;
    while (image) {
      eng::Color c = image->color;
      // The exact comparison holds because the clamp lands on 0 or 1, the two targets
      // SceneTransition passes. An image already at its target finishes without waiting a frame.
      if (c.a == target) {
        if (done) done();
        co_return;
      }
      // The step is this frame's share of the fade: 0.02 s of a 0.5 s fade moves alpha by 0.04. A
      // duration of zero covers the full range in one step. Unscaled time keeps the fade moving
      // while the game's time scale is 0.
      float step = seconds > 0 ? eng::Time::unscaledDeltaTime() / seconds : 1.f;
      c.a = std::clamp(c.a + step * direction, 0.f, 1.f);
      image->color = c;
      co_await eng::NextFrame{};
    }
  }(fade_image, target_alpha, time, std::move(callback)));
}

// Restarts a tweened fade as soon as something pauses it, so that its completion callback still
// comes.
void GameManager::ResumeFade() {
  if (fade_anim.IsActive()) fade_anim.Play();
}

void GameManager::EnableInput(bool enable) {
  if (InputManager::Instance()) InputManager::Instance()->LockListener(!enable);
  // The event system is looked up once and kept, so the one switched off is the one switched on
  // again.
  if (!event_system_) event_system_ = eng::EventSystem::current();
  if (event_system_) event_system_->set_enabled(enable);
}

void GameManager::Update() {
  // Read ahead of the loading check, so a capture can be taken during a transition too.
  if (eng::Input::GetKeyDown(eng::Input::KeyFromName("Space"))) TakeScreenshot();
  if (loading) return;
  // Puts the scale back to zero if something else raised it during a pause, as
  // OnApplicationPause(false) does.
  if (paused && eng::Time::timeScale() > 0) eng::Time::SetTimeScale(0);
  // A service panel over the screen, or a scene change under way, has the player's input:
  // touches on it must not press what is beneath, nor the back key act twice.
  bool input_taken = Tesk::WarningPanel::AnyOpen() || Tesk::SceneLoadingState::IsLoadingLevel();
  if (!input_taken && InputManager::Instance()) InputManager::Instance()->Process();
  // A press during the dispatch may have started a transition: the rest waits for it.
  if (loading) return;
  if (!input_taken && eng::Input::GetKeyDown(eng::Input::Escape())) LayoutBack();
  if (loading) return;
  if (currentEntry.Process) currentEntry.Process();
}

void GameManager::TakeScreenshot() {
  eng::log::Info("Screenshot taken");
  if (eng::Window* window = eng::Window::Get())
    window->RequestCapture(
        ScreenShotTaker::FilePath(eng::Paths::persistentDataPath(), eng::Clock::LocalNow()),
        ScreenshotSize);
}

void GameManager::LayoutBack() {
  switch (currentLayout) {
    case Scenes::Menu:
      if (MenuController::Instance()) MenuController::Instance()->ShowExitScreen();
      break;
    case Scenes::Playground:
      if (PlaygroundBase::Current()) PlaygroundBase::Current()->TogglePause();
      break;
    default:
      break;
  }
}

void GameManager::Pause(bool pause) {
  paused = pause;
  eng::Time::SetTimeScale(pause ? 0.f : 1.f);
  AudioControllerBase::Pause(pause);
}

void GameManager::ExitGame() {
  eng::Prefs::Save();
  eng::Application::Quit();
}

// The parameter hides the member of the same name, which keeps its value: after a resume Update
// still knows whether the game itself was paused.
void GameManager::OnApplicationPause(bool paused) { eng::Time::SetTimeScale(paused ? 0.f : 1.f); }

void GameManager::OnApplicationQuit() { eng::Prefs::Save(); }

void GameManager::OnScreenObscured(Scenes, Scenes) {}
void GameManager::RepositionBanner(Scenes) {}
void GameManager::ShowBigBanner(Scenes) {}
