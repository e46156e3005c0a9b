// One scene change, from its applying until the new scene is visible: fade to opaque, the
// screen-obscured event, the scene offers, the waiting loadables, the scene load with its
// progress, the hold until activation is allowed, then the fade back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "framework/core/delegate.h"
#include "framework/core/scene_offer.h"

namespace Tesk::SceneManagement {

class TransitionHandler : public std::enable_shared_from_this<TransitionHandler> {
 public:
  static constexpr uint8_t loadStateAwake = 0;
  static constexpr uint8_t loadStateWaitOfPrepare = 1;
  static constexpr uint8_t loadStatePrepare = 2;
  // With no full-screen ad shown within this many unscaled seconds, the change goes on.
  static constexpr float ad_wait_limit_seconds = 5;

  // Where it stands, for the state dump.
  enum class Phase : uint8_t {
    Created,
    WaitingToPrepare,
    FadingIn,
    Offers,
    WaitingForAd,
    Loading,
    OfferShown,
    Completed
  };

  // A negative duration means the settings' transition_duration.
  TransitionHandler(std::string scene, float duration);
  virtual ~TransitionHandler();

  // Refuses an empty or "None" target and a used transition (error lines); otherwise queues
  // the start for the next frame.
  bool IsValid();

  TransitionHandler& VisibleLoading(bool visible_loading_ui);
  TransitionHandler& HandleILoadable(bool handle_all_resources);
  TransitionHandler& FadeColor(eng::Color color);
  TransitionHandler& AnimationDuration(float seconds);
  TransitionHandler& FadeInDuration(float in_fade);    // negative: the settings' duration
  TransitionHandler& FadeOutDuration(float out_fade);  // negative: the settings' duration
  TransitionHandler& AllowScreenObscuredEvent(bool allow);
  virtual TransitionHandler& AllowSceneActivation(bool allow);
  TransitionHandler& AllowSceneActivation() { return AllowSceneActivation(true); }
  bool IsSceneActivationAllowed() const { return allow_done_transition; }

  // Stops the running transition: its loading ends, the screen reappears at once, and the
  // loader takes the next one.
  static void Stop();

  virtual void CompleteOffer(ISceneOffer* sceneOffer) { (void)sceneOffer; }

  Phase phase() const { return phase_; }
  static const char* PhaseName(Phase phase);

  float fade_out_duration;
  float fade_in_duration;
  float animation_duration = 0;  // seconds from the loading start before the scene may finish
  bool visible_loading_ui = true;
  bool handle_loadables = true;
  bool allow_screen_obscured_event = true;
  eng::Color fade_color{0, 0, 0, 0};  // transparent: the curtain's own colour
  std::string target_scene;
  uint8_t loadState = loadStateAwake;
  bool allow_done_transition = true;
  eng::RoutineHandle loadAction;

 protected:
  virtual void PrepareTransition() = 0;
  // The loading routine. Each routine of a transition is handed `self`, which keeps the
  // transition alive while the routine runs on after the loader has let it go.
  virtual eng::Routine LoadAction(std::shared_ptr<TransitionHandler> self) = 0;
  virtual void Complete();
  // Lets a held engine load go on, so that it leaves the engine's queue.
  virtual void ReleaseOperation() {}

  // The shared steps.
  void FadeToOpaque(Action then);
  void RaiseScreenObscured();
  void CheckOffers(const std::string& current_scene);
  void ContinueLoading();
  // Waits for the ad to be hidden, or goes on when none shows in time.
  void WaitForAd();
  // Runs the waiting loadables (one frame when none wait), as a routine the caller waits for;
  // it holds its transition and ends early when the transition is stopped.
  static eng::Routine RunLoadables(std::shared_ptr<TransitionHandler> self, bool frame_when_none);
  // Loads `target_scene`, falling back to the first scene; null when neither is in the build,
  // after the error line and the no-connection panel, with the transition stopped.
  std::shared_ptr<eng::AsyncOperation> StartTargetLoad();
  // What is left of animation_duration since `loading_start` (unscaled seconds).
  float AnimationLeft(float loading_start) const;
  bool stopped() const { return stopped_; }
  void set_phase(Phase phase) { phase_ = phase; }
  void ClearLoadAction();

 private:
  void StartStep();
  void OnAdVisibility(bool visible);
  void Halt();

  Phase phase_ = Phase::Created;
  bool used_ = false;          // its loading routine was started once
  bool load_running_ = false;  // a loading routine runs now
  bool stopped_ = false;
  bool completed_ = false;
  bool keep_curtain_ = false;  // completing leaves the screen covered
  bool ad_seen_ = false;
  Delegate<void(bool)> ad_handler_;
  eng::RoutineHandle ad_timeout_;
};

// The ordinary transition: the target scene replaces every open scene.
class TransitionHandlerMain : public TransitionHandler {
 public:
  explicit TransitionHandlerMain(std::string scene, float duration = -1)
      : TransitionHandler(std::move(scene), duration) {}
  TransitionHandler& AllowSceneActivation(bool allow) override;
  std::shared_ptr<eng::AsyncOperation> operation;

 protected:
  void PrepareTransition() override;
  eng::Routine LoadAction(std::shared_ptr<TransitionHandler> self) override;
  void ReleaseOperation() override;
};

// Passes through an empty scene "None", so the old scene is gone before the new one loads.
class TransitionViaEmpty : public TransitionHandler {
 public:
  explicit TransitionViaEmpty(std::string scene) : TransitionHandler(std::move(scene), -1) {}
  TransitionHandler& AllowSceneActivation(bool allow) override;
  std::string current_scene;
  std::shared_ptr<eng::AsyncOperation> operation;

 protected:
  void PrepareTransition() override;
  eng::Routine LoadAction(std::shared_ptr<TransitionHandler> self) override;
  void ReleaseOperation() override;

 private:
  eng::Routine EmptySceneRoutine(std::shared_ptr<TransitionHandler> self);
};

// The motions of a transition without a change of scene: the screen-changed callback runs
// behind the opaque fade, optionally after an ad.
class SimulationTransitionHandler : public TransitionHandler {
 public:
  SimulationTransitionHandler(Action screen_changed, Action show_ads, float override_duration);
  Action show_ads;
  Action screen_changed;

 protected:
  void PrepareTransition() override;
  eng::Routine LoadAction(std::shared_ptr<TransitionHandler> self) override;
};

// A simulated transition that shows an offer's scene on top of the current one, and goes on
// when the offer completes.
class SimulationTransitionOffersHandler : public TransitionHandler {
 public:
  SimulationTransitionOffersHandler(std::string transition_name, Action screen_changed,
                                    float override_duration);
  void CompleteOffer(ISceneOffer* sceneOffer) override;
  Action screen_changed;
  std::string transition_name;

 protected:
  void PrepareTransition() override;
  eng::Routine LoadAction(std::shared_ptr<TransitionHandler> self) override;

 private:
  eng::Routine OfferSceneRoutine(std::shared_ptr<TransitionHandler> self,
                                 std::shared_ptr<eng::AsyncOperation> load);
};

}  // namespace Tesk::SceneManagement
