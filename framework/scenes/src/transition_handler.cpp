/*
 * Carries one scene change from request to finish, leaving the steps that differ to derived
 * handlers. IsValid arms the handler and StartStep runs a frame later; the derived
 * PrepareTransition closes the curtain and asks for offers, and ContinueLoading, at once or after
 * an ad, starts the derived LoadAction, which ends in Complete. Halt cuts this short at whatever
 * point it has reached. Fades, ad events and timers can still call back afterwards, so the steps
 * they lead to check stopped_, completed_ or ad_handler_ before going on.
 */
#include "framework/scenes/transition_handler.h"

#include <typeinfo>

#include "engine/core/time.h"
#include "framework/core/catched_exception.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/routine_runner.h"
#include "framework/core/tesk_settings.h"
#include "framework/scenes/load_resources.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/service_fade.h"
#include "framework/services/ads_interop.h"
#include "framework/ui/canvas_constructor.h"
#include "framework/ui/quit_menu.h"
#include "framework/ui/warning_panel.h"
#include "scene_log.h"

namespace Tesk::SceneManagement {
namespace {

using ADS::Core::AdsInterop;

// A negative duration stands for the one in the settings. Zero is kept as given: -1 yields
// transition_duration, 0 stays 0.
float OrSettings(float duration) {
  return duration < 0 ? TeskSettings::settings().transition_duration : duration;
}

// The no-connection panel over the curtain: accept tries the first scene again, and the back
// key asks whether to quit.
void ShowNoConnectionPanel() {
  WarningPanel* panel = WarningPanel::ShowNoConnection(true, true);
  if (!panel) return;
  // A menu already on the panel's object is reused, so a panel shown again does not collect a
  // second one.
  QuitMenu* menu = panel->gameObject()->GetComponent<QuitMenu>();
  if (!menu) menu = panel->gameObject()->AddComponent<QuitMenu>();
  // The accept callback may run after the menu is gone, so it holds a handle and checks it rather
  // than a bare pointer.
  eng::Handle<QuitMenu> quit = menu;
  panel->OnAccept([quit] {
    // The panel stays on screen a moment as it goes: the back key is no longer its.
    if (QuitMenu* m = quit.get()) m->set_enabled(false);
    SceneLoaderBase::SwitchToScene(SceneLoaderBase::first_scene(), -1);
  });
}

}  // namespace

// One duration serves both fades until the setters part them. The fade in closes the curtain
// (alpha 1) and the fade out opens it (alpha 0).
TransitionHandler::TransitionHandler(std::string scene, float duration)
    : fade_out_duration(OrSettings(duration)),
      fade_in_duration(OrSettings(duration)),
      target_scene(std::move(scene)) {}

// A handler still subscribed to the ad event holds only a weak link and does nothing once this
// is gone; taking it off here could reach a module state already cleared at shutdown.
TransitionHandler::~TransitionHandler() = default;

// There is no default case, so a compiler that checks enum switches can point out a phase added
// without a name. The empty text answers a value outside the enum.
const char* TransitionHandler::PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Created:
      return "created";
    case Phase::WaitingToPrepare:
      return "waiting_to_prepare";
    case Phase::FadingIn:
      return "fading_in";
    case Phase::Offers:
      return "offers";
    case Phase::WaitingForAd:
      return "waiting_for_ad";
    case Phase::Loading:
      return "loading";
    case Phase::OfferShown:
      return "offer_shown";
    case Phase::Completed:
      return "completed";
  }
  return "";
}

// More than a check: on success it moves the state on and queues StartStep, so it succeeds once
// per handler and a second call is refused. The handler must already be owned by a shared_ptr, or
// the weak link below is empty and the transition never starts.
bool TransitionHandler::IsValid() {
  if (target_scene.empty() || target_scene == SceneLoaderBase::none_scene) {
    SceneLog::Error("Switch to Null scene is impossible!");
    return false;
  }
  if (used_ || loadState != loadStateAwake) {
    SceneLog::Error("The current transition is considered completed and cannot be reused.");
    return false;
  }
  loadState = loadStateWaitOfPrepare;
  phase_ = Phase::WaitingToPrepare;
  // Held weakly, so a handler dropped before the next frame is simply not started. Setters called
  // in the meantime still take effect.
  std::weak_ptr<TransitionHandler> weak = weak_from_this();
  NextFrameCall::Add([weak] {
    if (auto self = weak.lock()) self->StartStep();
  });
  return true;
}

void TransitionHandler::StartStep() {
  // Covers a second call, as loadState has then moved on, and a handler halted between IsValid and
  // this frame.
  if (loadState != loadStateWaitOfPrepare || stopped_) {
    SceneLog::Line("The call init the scene transition, was ignored since init already started.");
    return;
  }
  loadState = loadStatePrepare;
  phase_ = Phase::FadingIn;
  PrepareTransition();
}

TransitionHandler& TransitionHandler::VisibleLoading(bool visible) {
  visible_loading_ui = visible;
  return *this;
}
TransitionHandler& TransitionHandler::HandleILoadable(bool handle_all_resources) {
  handle_loadables = handle_all_resources;
  return *this;
}
TransitionHandler& TransitionHandler::FadeColor(eng::Color color) {
  fade_color = color;
  return *this;
}
// The least time loading should take, in seconds; AnimationLeft works out what remains. Zero or
// less means no wait.
TransitionHandler& TransitionHandler::AnimationDuration(float seconds) {
  animation_duration = seconds;
  return *this;
}
TransitionHandler& TransitionHandler::FadeInDuration(float in_fade) {
  fade_in_duration = OrSettings(in_fade);
  return *this;
}
TransitionHandler& TransitionHandler::FadeOutDuration(float out_fade) {
  fade_out_duration = OrSettings(out_fade);
  return *this;
}
// Read once, when the curtain has closed; a later change has no effect on this transition.
TransitionHandler& TransitionHandler::AllowScreenObscuredEvent(bool allow) {
  SceneLog::Line("Set Wait of allowance to complete transition");
  allow_screen_obscured_event = allow;
  return *this;
}
// Stores the wish only. Derived handlers also pass it to a load already running, and their
// LoadAction reads the flag when the load starts and again while waiting to complete.
TransitionHandler& TransitionHandler::AllowSceneActivation(bool allow) {
  SceneLog::Line(std::string("Allow scene activation state changed to ") +
                 (allow ? "True" : "False"));
  allow_done_transition = allow;
  return *this;
}

// The callback owns the handler through self until the fade ends. Derived handlers rely on this,
// since the actions they hand in capture a bare this.
void TransitionHandler::FadeToOpaque(Action then) {
  std::shared_ptr<TransitionHandler> self = shared_from_this();
  ServiceFade::FadeScreen(
      1, fade_in_duration,
      [self, then] {
        // The transition may have been halted while the curtain was closing; going on would start
        // a load for a finished handler.
        if (self->stopped_ || self->completed_) return;
        then();
      },
      fade_color);
}

void TransitionHandler::RaiseScreenObscured() {
  phase_ = Phase::Offers;
  if (allow_screen_obscured_event) SceneLoaderBase::ScreenObscured();
}

void TransitionHandler::CheckOffers(const std::string& current_scene) {
  OfferReply reply = SceneLoaderBase::CheckAllOffers(current_scene, target_scene);
  // Answering the offers may run code that stops the transition, and neither an ad wait nor a load
  // may follow then.
  if (stopped_) return;
  if (reply == OfferReply::ShowWithAds)
    WaitForAd();
  else
    ContinueLoading();
}

// Waits for the ad to close, or for the time limit if none appears. ad_handler_ doubles as the
// mark that the wait is on: whichever path ends it clears the member, and the other then finds
// nothing to do.
void TransitionHandler::WaitForAd() {
  phase_ = Phase::WaitingForAd;
  // An ad may already be up before the handler is subscribed. It counts as seen, so the time limit
  // does not cut it off.
  ad_seen_ = AdsInterop::isFullscreenAdVisible();
  std::weak_ptr<TransitionHandler> weak = weak_from_this();
  ad_handler_ = [weak](bool visible) {
    if (auto self = weak.lock()) self->OnAdVisibility(visible);
  };
  AdsInterop::AddOnFullscreenAdVisibilityChanged(ad_handler_);
  // This product has no ad module: an ad that never shows must not hold the change.
  ad_timeout_ = RoutineRunner::Start(
      eng::Yield::SecondsRealtime(ad_wait_limit_seconds),
      [weak] {
        auto self = weak.lock();
        // Once an ad has been seen the limit no longer applies, and only the event reporting it
        // hidden continues the transition.
        if (!self || self->ad_seen_ || !self->ad_handler_) return;
        AdsInterop::RemoveOnFullscreenAdVisibilityChanged(self->ad_handler_);
        self->ad_handler_ = nullptr;
        SceneLog::Warning("No full-screen ad was shown, the transition goes on");
        self->ContinueLoading();
      },
      false);
}

// Showing only marks the ad as seen; hiding ends the wait and goes on to the load.
void TransitionHandler::OnAdVisibility(bool visible) {
  if (visible) {
    ad_seen_ = true;
    return;
  }
  if (!ad_handler_) return;
  // Taken off after this walk of the event; the handler may not go while it runs.
  Delegate<void(bool)> handler = ad_handler_;
  // Cleared before loading continues, so a further hidden event stops at the check above.
  ad_handler_ = nullptr;
  AdsInterop::RemoveOnFullscreenAdVisibilityChanged(handler);
  RoutineRunner::Stop(ad_timeout_);
  SceneLog::Line("Continue transition after all offers done");
  ContinueLoading();
}

// The way into LoadAction, from a reply without ads, a closed ad or the time limit. Setting used_
// makes IsValid refuse this handler from now on.
void TransitionHandler::ContinueLoading() {
  if (stopped_ || completed_) return;
  if (load_running_) {
    SceneLog::Line(
        "The call to continue loading the scene, after processing the Scene Offers, was ignored "
        "since the load already started.");
    return;
  }
  SceneLog::Line("Start the loading routine of " + CatchedException::ClassName(typeid(*this)) +
                 ": " + target_scene);
  used_ = true;
  load_running_ = true;
  phase_ = Phase::Loading;
  // The shared pointer passed in lives in the coroutine's frame, so the handler outlasts its own
  // load even if its other owners let go.
  loadAction = RoutineRunner::Start(LoadAction(shared_from_this()));
}

// Forgets the handle without stopping the routine; Stop therefore copies it first.
void TransitionHandler::ClearLoadAction() {
  loadAction = {};
  load_running_ = false;
}

// Steps the shared loadables inside the caller's routine. Without any, it ends at once, or after
// one frame when frame_when_none is set.
eng::Routine TransitionHandler::RunLoadables(std::shared_ptr<TransitionHandler> self,
                                             bool frame_when_none) {
  RoutinePtr resources = SceneLoaderBase::LoadResourcesAction();
  if (!resources) {
    if (frame_when_none) co_await eng::NextFrame{};
    co_return;
  }
  // Stepped here, so that a stopped transition stops its loadables too.
  while (!self->stopped_ && resources->MoveNext()) co_await resources->Current();
  // The cast is unchecked and holds only while LoadResourcesAction hands out a LoadResources.
  if (self->stopped_) static_cast<SceneLoaderBase::LoadResources&>(*resources).Abandon();
}

// With a duration of 2 and a start at 10, it gives 1.5 at time 10.5 and -1 at 13; callers wait
// only for a result above zero. Unscaled time keeps the wait independent of the game's time scale.
float TransitionHandler::AnimationLeft(float loading_start) const {
  if (animation_duration <= 0) return 0;
  return animation_duration - (eng::Time::unscaledTime() - loading_start);
}

// Tries the target, then the first scene. A null result means the transition has already been
// halted and completed here, so the calling routine must just end.
std::shared_ptr<eng::AsyncOperation> TransitionHandler::StartTargetLoad() {
  SceneLog::Line("Load target scene: " + target_scene);
  auto load = eng::SceneManager::LoadSceneAsync(target_scene, eng::LoadSceneMode::Single);
  if (!load) {
    std::string first = SceneLoaderBase::first_scene();
    if (first != target_scene) {
      // The target itself is replaced, because LoadAction later waits for the scene of this name
      // to become active.
      target_scene = first;
      load = eng::SceneManager::LoadSceneAsync(target_scene, eng::LoadSceneMode::Single);
    }
  }
  if (load) return load;
  SceneLog::Error("First scene " + target_scene + " are not found.");
  ShowNoConnectionPanel();
  // Stopped, so that the loader takes the panel's retry or any later switch. The curtain stays
  // closed beneath the panel: what is behind it is a scene half changed (or none at all), and
  // the retry's transition opens it.
  keep_curtain_ = true;
  // Must follow keep_curtain_, since Halt runs Complete, which opens the curtain unless that flag
  // is set.
  Halt();
  return nullptr;
}

void TransitionHandler::Complete() {
  if (completed_) return;
  // Set before the calls below, so that a call coming back here from one of them returns at once.
  completed_ = true;
  phase_ = Phase::Completed;
  CanvasConstructor::CreateEventSystemIfNotExist();
  if (visible_loading_ui) ServiceFade::HideLoadingUI();
  if (!keep_curtain_) ServiceFade::FadeScreen(0, fade_out_duration, nullptr, fade_color);
  // Only the handler the loader currently holds may report completion; another one would end a
  // transition that is not its own.
  if (SceneLoaderBase::GetTransitionHandler().get() == this) SceneLoaderBase::CompleteTransition();
}

void TransitionHandler::Halt() {
  SceneLog::Line("Stop transition action");
  // Complete may make the loader drop its reference, so this one keeps the handler alive to the
  // end of the function.
  std::shared_ptr<TransitionHandler> keep = shared_from_this();
  stopped_ = true;
  if (ad_handler_) {
    AdsInterop::RemoveOnFullscreenAdVisibilityChanged(ad_handler_);
    ad_handler_ = nullptr;
  }
  RoutineRunner::Stop(ad_timeout_);
  // Lets a load held back by allowSceneActivation finish instead of staying pending.
  ReleaseOperation();
  // Complete then opens the curtain with no fade time.
  fade_out_duration = 0;
  Complete();
}

void TransitionHandler::Stop() {
  TransitionPtr running = SceneLoaderBase::GetTransitionHandler();
  if (!running) return;
  // Copied before ClearLoadAction empties the member. The routine is stopped last, after Halt has
  // set the flags and completed the transition.
  eng::RoutineHandle action = running->loadAction;
  running->ClearLoadAction();
  running->Halt();
  RoutineRunner::Stop(action);
}

}  // namespace Tesk::SceneManagement
