/*
 * Decides whether an offer's scene may replace the target of a running change, and where to go
 * once the offer closes. The loader calls TryShow; SceneOfferBase checks scenes, interval and
 * network there, then redirects the transition. OnComplete restarts the interval and gives control
 * back through SceneOfferExtension. The sleepless offers use the same calls only to set the
 * screen's sleep timeout and never take over a change.
 */
#include "framework/scenes/scene_offers.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/core/catched_exception.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/transition_handler.h"
#include "scene_log.h"

namespace Tesk::SceneManagement {
namespace {

// A null list contains nothing.
bool Contains(const std::vector<std::string>* list, const std::string& name) {
  return list && std::find(list->begin(), list->end(), name) != list->end();
}

constexpr int kSleepSeconds = 60;
constexpr int kNeverSleep = -1;

}  // namespace

// The interval-limited offer.

std::string SceneOfferBase::target_scene() const { return SceneLoaderBase::GetTargetSceneName(); }

bool SceneOfferBase::IsInvalidScenesList(const std::vector<std::string>* scenes_list) {
  return !scenes_list || scenes_list->empty();
}

bool SceneOfferBase::SceneExistInBuild(const std::string& scene_name) {
  return eng::SceneManager::GetBuildIndex(scene_name) >= 0;
}

// The loader does not list an offer for which this is true. An offer needs at least one scene to
// appear in and a scene of its own that is in the build.
bool SceneOfferBase::IsEmpty() {
  if (IsInvalidScenesList(ScenesList())) return true;
  std::string scene = OfferScene();
  return scene.empty() || scene == SceneLoaderBase::none_scene || !SceneExistInBuild(scene);
}

bool SceneOfferBase::CanBeShown(const std::string& current_scene) {
  if (eng::Application::internetReachability() == eng::NetworkReachability::NotReachable)
    return false;
  return Contains(ScenesList(), current_scene);
}

float SceneOfferBase::Interval(const std::string&) { return default_interval; }

bool SceneOfferBase::IsDelayShowPassed(const std::string& current_scene) {
  // The comparison is strict: with an interval of 60 and a last show at 100, the offer is still
  // held back at 160 and free just after.
  return eng::Time::time() > last_show_time + Interval(current_scene);
}

OfferReply SceneOfferBase::OnShow(const std::string&) { return OfferReply::ShownNoAds; }

OfferReply SceneOfferBase::TryShow(const std::string& current_scene,
                                   const std::string& target_scene) {
  std::string offer_scene = OfferScene();
  // An offer cannot interrupt a change that already leads to its own scene.
  if (target_scene == offer_scene) {
    SceneLog::Error("You can't call transition to " + offer_scene +
                    "! You must configure offer handler in CustomSettings scripts.");
    return OfferReply::Skipped;
  }
  if (current_scene == offer_scene || (!allowOnSameScene && current_scene == target_scene))
    return OfferReply::Skipped;
  if (!IsDelayShowPassed(current_scene) || !CanBeShown(current_scene)) return OfferReply::Skipped;
  // Asked only after the checks have passed. OnShow has the last word: Skipped leaves the target
  // as it was, and another reply redirects the change.
  OfferReply reply = OnShow(current_scene);
  if (reply == OfferReply::Skipped) return reply;
  SceneLoaderBase::SetTargetScene(offer_scene);
  return reply;
}

void SceneOfferBase::OnComplete() {
  // The interval counts from closing the offer, not from showing it.
  last_show_time = eng::Time::time();
  SceneOfferExtension::CompleteOffer(this);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  OnClose();
#pragma GCC diagnostic pop
}

void SceneOfferExtension::CompleteOffer(ISceneOffer* offer) {
  // The local pointer keeps the handler alive even if completing the offer ends the transition.
  if (TransitionPtr running = SceneLoaderBase::GetTransitionHandler()) {
    running->CompleteOffer(offer);
    return;
  }
  // Back to the change put aside; without one, to the last real scene, else the first scene.
  std::string scene = SceneLoaderBase::GetSuspendedSceneName();
  if (scene.empty()) scene = SceneLoaderBase::GetPreviousSceneName();
  if (scene.empty() || scene == SceneLoaderBase::none_scene) scene = SceneLoaderBase::first_scene();
  SceneLog::Line("Complete Offer and continue load: " + scene);
  SceneLoaderBase::SwitchToScene(scene, -1);
}

// The screen-sleep offer.

void SleeplessSceneBaseOffer::SetNeverSleep(bool neverSleep) {
  eng::Application::SetSleepTimeout(neverSleep ? kNeverSleep : kSleepSeconds);
}

// Has a side effect: with a screen that never sleeps, the timeout is set here once and the offer
// reports itself empty, as no scene needs checking later.
bool SleeplessSceneBaseOffer::IsEmpty() {
  if (IsNeverSleepScreen()) {
    SetNeverSleep(true);
    return true;
  }
  return Scenes().empty();
}

// When the scene list has become empty, the normal timeout is restored before CheckAllOffers drops
// the offer.
bool SleeplessSceneBaseOffer::IsValid() {
  if (!Scenes().empty()) return true;
  SetNeverSleep(false);
  return false;
}

bool SleeplessSceneBaseOffer::IsNotSleep(const std::string& target_scene) {
  return Contains(&Scenes(), target_scene);
}

OfferReply SleeplessSceneBaseOffer::TryShow(const std::string& current_scene,
                                            const std::string& target_scene) {
  // The reply is Skipped in every case, so the offers after this one are still asked. Staying in
  // the same scene leaves the timeout alone.
  if (current_scene != target_scene) SetNeverSleep(IsNotSleep(target_scene));
  return OfferReply::Skipped;
}

}  // namespace Tesk::SceneManagement
