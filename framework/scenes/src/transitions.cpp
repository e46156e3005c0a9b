/*
 * Supplies the two routes a transition can take. The ordinary one asks for offers while the old
 * scene is still loaded and then loads the target over it; the other first swaps the old scene for
 * an empty one and asks afterwards. Both LoadAction routines then run the loadables, start the
 * target load, hold for the animation time, report progress and call Complete once the target is
 * active and activation is allowed.
 */
#include <algorithm>
#include <cctype>

#include "engine/core/time.h"
#include "framework/core/routine_runner.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/service_fade.h"
#include "framework/scenes/transition_handler.h"
#include "scene_log.h"

namespace Tesk::SceneManagement {
namespace {

// Compares without regard to case, so "Menu" matches "menu". The sizes are checked first because
// this form of std::equal reads as many characters from the second name as the first has.
bool ActiveSceneIs(const std::string& name) {
  eng::Scene* scene = eng::SceneManager::GetActiveScene();
  if (!scene || scene->name().size() != name.size()) return false;
  return std::equal(name.begin(), name.end(), scene->name().begin(), [](char a, char b) {
    // The casts matter: tolower is undefined for a negative char.
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// Frees a load still waiting for activation; a null or finished one is left alone.
void Release(const std::shared_ptr<eng::AsyncOperation>& operation) {
  if (operation && !operation->isDone()) operation->allowSceneActivation = true;
}

}  // namespace

// The ordinary transition.

TransitionHandler& TransitionHandlerMain::AllowSceneActivation(bool allow) {
  // The base keeps the flag for a load not yet started; the line below reaches one already
  // running.
  TransitionHandler::AllowSceneActivation(allow);
  if (operation) operation->allowSceneActivation = allow;
  return *this;
}

void TransitionHandlerMain::PrepareTransition() {
  SceneLog::Line("Prepare default transition");
  FadeToOpaque([this] {
    RaiseScreenObscured();
    CheckOffers(SceneLoaderBase::GetCurrentSceneName());
  });
}

eng::Routine TransitionHandlerMain::LoadAction(std::shared_ptr<TransitionHandler> self) {
  if (visible_loading_ui) ServiceFade::ShowLoadingUI();
  SceneLoaderBase::ChangeLoadProgress(0.01f);
  // Taken before the loadables, so the time they use counts towards the animation time.
  float loading_start = eng::Time::unscaledTime();
  if (handle_loadables) co_await RunLoadables(self, true);
  operation = StartTargetLoad();
  // StartTargetLoad has already halted the transition, so there is nothing left to complete.
  if (!operation) co_return;
  operation->allowSceneActivation = allow_done_transition;
  if (float left = AnimationLeft(loading_start); left > 0) co_await eng::WaitSecondsRealtime{left};
  while (!operation->isDone()) {
    // Shown slightly ahead and capped: 0.5 is reported as 0.55, 0.97 as 1.
    SceneLoaderBase::ChangeLoadProgress(std::min(operation->progress() + 0.05f, 1.f));
    co_await eng::NextFrame{};
  }
  // A finished load is not yet the end: the routine still waits for permission and for the target
  // to be the active scene.
  SceneLoaderBase::ChangeLoadProgress(1);
  while (!allow_done_transition || !ActiveSceneIs(target_scene)) co_await eng::NextFrame{};
  Complete();
}

void TransitionHandlerMain::ReleaseOperation() { Release(operation); }

// Through the empty scene.

TransitionHandler& TransitionViaEmpty::AllowSceneActivation(bool allow) {
  TransitionHandler::AllowSceneActivation(allow);
  if (operation) operation->allowSceneActivation = allow;
  return *this;
}

void TransitionViaEmpty::PrepareTransition() {
  SceneLog::Line("Prepare transition via empty");
  FadeToOpaque([this] {
    RaiseScreenObscured();
    if (visible_loading_ui) ServiceFade::ShowLoadingUI();
    SceneLoaderBase::ChangeLoadProgress(0.01f);
    // Remembered now, because the empty-scene routine needs the old name both to unload it and to
    // ask for offers.
    current_scene = SceneLoaderBase::GetCurrentSceneName();
    // Kept in loadAction so that Stop can end this stage too; ContinueLoading later puts the real
    // load in its place.
    loadAction = RoutineRunner::Start(EmptySceneRoutine(shared_from_this()));
  });
}

eng::Routine TransitionViaEmpty::EmptySceneRoutine(std::shared_ptr<TransitionHandler> self) {
  SceneLog::Line("Load empty scene");
  // Created before the unload, so another scene exists while the old one goes.
  eng::SceneManager::CreateScene(SceneLoaderBase::none_scene);
  auto unload =
      eng::SceneManager::UnloadSceneAsync(eng::SceneManager::GetSceneByName(current_scene));
  while (unload && !unload->isDone()) {
    // Unloading fills the lower half of the bar: 0.8 is reported as 0.4.
    SceneLoaderBase::ChangeLoadProgress(unload->progress() * 0.5f);
    co_await eng::NextFrame{};
  }
  if (stopped()) co_return;
  OfferReply reply = SceneLoaderBase::CheckAllOffers(current_scene, target_scene);
  if (reply == OfferReply::ShowWithAds) {
    ServiceFade::SetAlpha(0);  // the ad covers the screen
    WaitForAd();
  } else {
    ContinueLoading();
  }
  (void)self;
}

eng::Routine TransitionViaEmpty::LoadAction(std::shared_ptr<TransitionHandler> self) {
  // Closes the curtain again if it was made clear for an ad.
  ServiceFade::SetAlpha(1);
  float loading_start = eng::Time::unscaledTime();
  if (handle_loadables) co_await RunLoadables(self, true);
  operation = StartTargetLoad();
  if (!operation) co_return;
  operation->allowSceneActivation = allow_done_transition;
  if (float left = AnimationLeft(loading_start); left > 0) co_await eng::WaitSecondsRealtime{left};
  while (!operation->isDone()) {
    // The load takes the upper part, from 0.6: 0.5 gives 0.85, and from 0.8 on the bar stays at 1.
    SceneLoaderBase::ChangeLoadProgress(std::min(operation->progress() * 0.5f + 0.6f, 1.f));
    co_await eng::NextFrame{};
  }
  SceneLoaderBase::ChangeLoadProgress(1);
  while (!allow_done_transition || !SceneLoaderBase::IsSceneActive(target_scene))
    co_await eng::NextFrame{};
  Complete();
}

void TransitionViaEmpty::ReleaseOperation() { Release(operation); }

}  // namespace Tesk::SceneManagement
