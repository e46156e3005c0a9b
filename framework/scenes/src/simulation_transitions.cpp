/*
 * Runs transitions that darken the screen and return to the scene already open. PrepareTransition
 * fades to opaque, raises the screen obscured event and then lets an ad or an offer have its turn.
 * LoadAction follows: it waits for loadables, the remaining animation time and the permission to
 * finish, then completes and calls the caller's action. The offers variant can also load an
 * offer's scene on top of the current one, and takes it away again before completing.
 */
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "framework/core/routine_runner.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/service_fade.h"
#include "framework/scenes/transition_handler.h"
#include "framework/services/ads_interop.h"
#include "framework/services/analytics_events.h"
#include "framework/services/analytics_manager.h"
#include "framework/ui/canvas_constructor.h"
#include "scene_log.h"

namespace Tesk::SceneManagement {
namespace {

constexpr eng::Color kOpaqueBlack{0, 0, 0, 1};

// The action comes from the caller, so its exceptions are logged here and do not escape into the
// routine.
void ScreenChanged(const Action& screen_changed) {
  SceneLog::Line("Simulation call Screen Changed event");
  if (!screen_changed) return;
  try {
    screen_changed();
  } catch (...) {
    SceneLog::Exception("On Screen Changed");
  }
}

}  // namespace

// Without a change of scene.

SimulationTransitionHandler::SimulationTransitionHandler(Action screen_changed_, Action show_ads_,
                                                         float override_duration)
    : TransitionHandler(SceneLoaderBase::transition_simulation, override_duration),
      show_ads(std::move(show_ads_)),
      screen_changed(std::move(screen_changed_)) {
  visible_loading_ui = false;
  fade_color = kOpaqueBlack;
}

void SimulationTransitionHandler::PrepareTransition() {
  SceneLog::Line("Prepare simulation transition without change scene");
  FadeToOpaque([this] {
    RaiseScreenObscured();
    // With no ad to show, or one already on screen, the transition goes straight on.
    if (!show_ads || ADS::Core::AdsInterop::isFullscreenAdVisible()) {
      ContinueLoading();
      return;
    }
    // Waiting begins before the ad is requested, because show_ads may bring its result before it
    // returns.
    WaitForAd();
    show_ads();
  });
}

// The self parameter lives in the coroutine's frame and keeps the handler alive across the waits,
// and for the use of screen_changed after Complete.
eng::Routine SimulationTransitionHandler::LoadAction(std::shared_ptr<TransitionHandler> self) {
  float loading_start = eng::Time::unscaledTime();
  if (handle_loadables && SceneLoaderBase::IsResourcesAreWaiting()) {
    if (visible_loading_ui) ServiceFade::ShowLoadingUI();
    co_await RunLoadables(self, false);
  }
  // Measured from loading_start, so time spent on loadables counts towards the animation.
  if (float left = AnimationLeft(loading_start); left > 0) co_await eng::WaitSecondsRealtime{left};
  while (!allow_done_transition) co_await eng::NextFrame{};
  // Completed before the caller's action runs, since ApplyTransition refuses a new change while
  // one is registered.
  Complete();
  ScreenChanged(screen_changed);
}

// An offer's scene over the current one.

SimulationTransitionOffersHandler::SimulationTransitionOffersHandler(std::string name,
                                                                     Action screen_changed_,
                                                                     float override_duration)
    : TransitionHandler(name, override_duration),
      screen_changed(std::move(screen_changed_)),
      transition_name(std::move(name)) {
  visible_loading_ui = false;
  fade_color = kOpaqueBlack;
}

void SimulationTransitionOffersHandler::PrepareTransition() {
  SceneLog::Line("Prepare simulation transition without change scene");
  FadeToOpaque([this] {
    RaiseScreenObscured();
    // The transition's name takes the place of the current scene, so an offer appears here when
    // its scene list holds that name.
    OfferReply reply =
        SceneLoaderBase::CheckAllOffers(transition_name, SceneLoaderBase::transition_simulation);
    // An offer's code may have stopped this transition while it was asked.
    if (stopped()) return;
    if (reply == OfferReply::Skipped) return ContinueLoading();
    if (reply == OfferReply::ShowWithAds) return WaitForAd();
    if (visible_loading_ui) ServiceFade::ShowLoadingUI();
    SceneLog::Line("Load Offer scene: " + target_scene);
    // Additive loading keeps the current scene in place beneath the offer. The target is the
    // offer's scene by now, set through SetTargetScene.
    auto load = eng::SceneManager::LoadSceneAsync(target_scene, eng::LoadSceneMode::Additive);
    // If no load could be started, the transition continues as if the offer had been skipped.
    if (!load) return ContinueLoading();
    set_phase(Phase::OfferShown);
    loadAction = RoutineRunner::Start(OfferSceneRoutine(shared_from_this(), load));
  });
}

eng::Routine SimulationTransitionOffersHandler::OfferSceneRoutine(
    std::shared_ptr<TransitionHandler> self, std::shared_ptr<eng::AsyncOperation> load) {
  if (animation_duration > 0) co_await eng::WaitSecondsRealtime{animation_duration};
  while (!load->isDone()) co_await eng::NextFrame{};
  if (eng::Scene* scene = eng::SceneManager::GetSceneByName(target_scene)) {
    // One listener only: the offer scene's goes quiet.
    for (eng::GameObject* root : scene->GetRootGameObjects())
      if (auto* listener = root->GetComponent<eng::AudioListener>()) {
        listener->set_enabled(false);
        break;
      }
    // From here GetCurrentSceneName reports the offer's scene.
    eng::SceneManager::SetActiveScene(scene);
  }
  ServiceFade::HideLoadingUI();
  // The routine is about to end, so the handler gives up its handle to it.
  loadAction = {};
  ServiceFade::FadeScreen(0, fade_out_duration, nullptr, fade_color);
  CanvasConstructor::CreateEventSystemIfNotExist();
  (void)self;
}

// Reached from SceneOfferExtension::CompleteOffer while this transition still runs. The screen
// goes dark again first, so the removal of the offer's scene is not seen.
void SimulationTransitionOffersHandler::CompleteOffer(ISceneOffer*) {
  SceneLog::Line("Complete offer");
  FadeToOpaque([this] { ContinueLoading(); });
}

eng::Routine SimulationTransitionOffersHandler::LoadAction(
    std::shared_ptr<TransitionHandler> self) {
  float loading_start = eng::Time::unscaledTime();
  // The two names start out equal; a difference means an offer redirected the target and its scene
  // may be loaded.
  if (target_scene != transition_name) {
    if (eng::Scene* offer_scene = eng::SceneManager::GetSceneByName(target_scene)) {
      auto unload = eng::SceneManager::UnloadSceneAsync(offer_scene);
      while (unload && !unload->isDone()) co_await eng::NextFrame{};
    }
    // Puts the transition's own name back once the offer's scene has been dealt with, so
    // GetTargetSceneName no longer reports it.
    target_scene = transition_name;
  }
  if (handle_loadables && SceneLoaderBase::IsResourcesAreWaiting()) {
    if (visible_loading_ui) ServiceFade::ShowLoadingUI();
    co_await RunLoadables(self, false);
  }
  if (float left = AnimationLeft(loading_start); left > 0) co_await eng::WaitSecondsRealtime{left};
  while (!allow_done_transition) co_await eng::NextFrame{};
  AnalyticsManager::Log(AnalyticsEvents::LogScreen, transition_name);
  Complete();
  ScreenChanged(screen_changed);
}

}  // namespace Tesk::SceneManagement
