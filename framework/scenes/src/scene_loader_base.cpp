/*
 * Holds the process-wide state of scene changes and the single entry to them. The SwitchTo and
 * Simulate calls build a handler and pass it to ApplyTransition, which installs it only while no
 * other runs; CompleteTransition empties that slot again. In between, CheckAllOffers lets offers
 * step in front of the target and records which scene was put aside and which was left. Resources
 * to wait for, offers and listeners sit in the same state, and Link hands the core code functions
 * to reach it.
 */
#include "framework/scenes/scene_loader_base.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "framework/core/atomic_handler_list.h"
#include "framework/core/awake_static.h"
#include "framework/core/catched_exception.h"
#include "framework/core/routine_runner.h"
#include "framework/core/safe_event.h"
#include "framework/core/scene_loading_state.h"
#include "framework/core/tesk_debug.h"
#include "framework/core/tesk_settings.h"
#include "framework/scenes/load_resources.h"
#include "framework/scenes/scene_offers.h"
#include "framework/scenes/transition_handler.h"
#include "scene_log.h"

namespace Tesk::SceneManagement {
namespace {

// The name serves only the error line written when the factory returns nothing.
struct OfferType {
  std::string name;
  SceneLoaderBase::OfferFactory make;
};

struct State {
  // Entries are unfinished when added. Finished ones stay until IsResourcesAreWaiting finds
  // nothing left to wait for.
  std::list<std::shared_ptr<ILoadable>> loadables;
  // Tells a list that was built and came out empty from one not built yet.
  bool offers_made = false;
  // Sorted by ascending priority; CheckAllOffers walks it from the back, so the highest priority
  // is asked first.
  std::vector<std::shared_ptr<ISceneOffer>> offers;
  std::vector<OfferType> offer_types{
      {"SleeplessSceneOffer", [] { return std::make_shared<SleeplessSceneOffer>(); }}};
  SafeEventRef<void()> screenObscured;
  AtomicHandlerList<SceneLoaderBase::ProgressHandler> progress;
  float last_progress = 0;
  // The target an offer has pushed aside; empty when no offer did.
  std::string suspended_scene;
  // The last scene left that was not an offer's scene.
  std::string previous_scene = "None";
  TransitionPtr transition;
  bool linked = false;
};
State& S() { return eng::ProcessState::Get<State>(); }

std::string TypeName(const std::type_info& type) { return CatchedException::ClassName(type); }
// "Type:offer scene", as the offer lines name an offer.
std::string OfferName(ISceneOffer& offer) {
  return TypeName(typeid(offer)) + ":" + offer.OfferScene();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char above 127 can be, hence
           // the casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

void SwitchToFirstScene() { SceneLoaderBase::SwitchToScene(SceneLoaderBase::first_scene(), -1); }

}  // namespace

std::string SceneLoaderBase::first_scene() { return TeskSettings::settings().first_scene_name; }
float SceneLoaderBase::transition_duration() {
  return TeskSettings::settings().transition_duration;
}

// Runs its body once per process state. ApplyTransition calls it as well as StaticAwake, so the
// hooks are in place for a change requested before start-up.
void SceneLoaderBase::Link() {
  if (S().linked) return;
  S().linked = true;
  SceneLoadingState::SetQuery(&SceneLoaderBase::IsLoadingLevel);
  LoadableObject::SetAddLoadableHandler(
      [](std::shared_ptr<ILoadable> loadable) { AddLoadable(std::move(loadable)); });
  SceneLoaderLink link;
  link.remove_loadable = [](const ILoadable* loadable) {
    // Matches by address and only drops the entry; unlike RemoveLoadable, it does not call
    // Dispose.
    S().loadables.remove_if([loadable](const auto& entry) { return entry.get() == loadable; });
  };
  link.add_offer = [](std::shared_ptr<ISceneOffer> offer) { AddOffer(std::move(offer)); };
  link.remove_offer = [](const ISceneOffer* offer) { RemoveOffer(offer); };
  // The pointer leads into the live handler, so it must not be kept: it dangles once the
  // transition is gone. Null means no change is running.
  link.running_target = []() -> const std::string* {
    return S().transition ? &S().transition->target_scene : nullptr;
  };
  LoadableObject::SetSceneLoaderLink(link);
}

void SceneLoaderBase::StaticAwake() {
  Link();  // the loader answers whether a change runs even when its start-up is switched off
  AwakeStatic::Done("SceneLoaderBase");
  // Only the zero scene moves on by itself. A start in another scene stays there.
  if (GetCurrentSceneName() != zero_scene) return;
  RoutineRunner::Start(eng::Yield::EndOfFrame(), Action(&SwitchToFirstScene), false);
}

TransitionPtr SceneLoaderBase::SwitchToScene(std::string_view target_scene, float fade_duration) {
  return ApplyTransition(
      std::make_shared<TransitionHandlerMain>(std::string(target_scene), fade_duration));
}

// The unnamed int is ignored; the call equals the two-argument form.
TransitionPtr SceneLoaderBase::SwitchToScene(std::string_view target_scene, float fade_duration,
                                             int) {
  return SwitchToScene(target_scene, fade_duration);
}

TransitionPtr SceneLoaderBase::SwitchToScene(std::string_view target_scene,
                                             TransitionMethod transition_type, float fade_duration,
                                             int) {
  // Default must be resolved before the None test below. With Default passed, a setting of None
  // and a fade of 0.5, the duration becomes 0; with another setting it stays 0.5.
  if (transition_type == TransitionMethod::Default)
    transition_type = TeskSettings::settings().transition_method;
  return SwitchToScene(target_scene, transition_type == TransitionMethod::None ? 0 : fade_duration);
}

TransitionPtr SceneLoaderBase::SwitchViaEmpty(std::string_view target_scene) {
  return ApplyTransition(std::make_shared<TransitionViaEmpty>(std::string(target_scene)));
}

TransitionPtr SceneLoaderBase::SimulateTransition(Action on_screen_obscured, Action show_ads,
                                                  float override_duration) {
  return ApplyTransition(std::make_shared<SimulationTransitionHandler>(
      std::move(on_screen_obscured), std::move(show_ads), override_duration));
}

TransitionPtr SceneLoaderBase::SimulateTransition(std::string_view name, Action on_screen_obscured,
                                                  float override_duration) {
  return ApplyTransition(std::make_shared<SimulationTransitionOffersHandler>(
      std::string(name), std::move(on_screen_obscured), override_duration));
}

// Returns the transition that is running afterwards, which need not be the one passed in. If one
// already runs, the new handler is dropped and the caller gets the old one. If none runs and the
// handler is null or not valid, the result is null.
TransitionPtr SceneLoaderBase::ApplyTransition(TransitionPtr handler) {
  Link();
  State& s = S();
  if (s.transition) {
    SceneLog::Error(
        "There is still a transition to the scene, so the next transition is impossible!");
    return s.transition;
  }
  if (handler && handler->IsValid()) {
    s.transition = handler;
    // Otherwise lastLoadProgress would still report the value the previous change ended with.
    s.last_progress = 0;
    SceneLog::Line("Apply " + TypeName(typeid(*handler)) + ": " + handler->target_scene);
  }
  return s.transition;
}

TransitionPtr SceneLoaderBase::GetTransitionHandler() { return S().transition; }
bool SceneLoaderBase::IsLoadingLevel() { return S().transition != nullptr; }

// Offers redirect a change with this: SceneOfferBase::TryShow calls it while the transition is
// asking. Without a running transition nothing is changed.
void SceneLoaderBase::SetTargetScene(std::string_view scene) {
  if (!S().transition) {
    SceneLog::Error("You can set the target scene only when switching the scene transition.");
    return;
  }
  S().transition->target_scene = std::string(scene);
}

std::string SceneLoaderBase::GetTargetSceneName() {
  return S().transition ? S().transition->target_scene : GetCurrentSceneName();
}

void SceneLoaderBase::CompleteTransition() {
  State& s = S();
  if (!s.transition) return;
  // Logged before the move below, which empties s.transition.
  SceneLog::Line("Complete " + TypeName(typeid(*s.transition)) + ": " + s.transition->target_scene);
  // If this is the last reference, the handler is destroyed when the function returns, with the
  // slot already empty, so its destructor sees no running transition.
  TransitionPtr done = std::move(s.transition);  // kept alive to the end of this call
  s.transition.reset();
}

void SceneLoaderBase::ScreenObscured() {
  SceneLog::Line("Call Screen Obscured event");
  S().screenObscured.Invoke();
}

void SceneLoaderBase::ChangeLoadProgress(float percent) {
  State& s = S();
  // Stored before the listeners are called, so one that reads lastLoadProgress gets the new value.
  s.last_progress = percent;
  auto listeners = s.progress.Snapshot();
  if (!listeners) return;
  // Each handler has its own try block, so one that throws does not keep the others from hearing
  // the progress.
  for (const ProgressHandler& handler : *listeners) {
    try {
      if (handler) handler(percent);
    } catch (...) {
      SceneLog::Exception("OnLoadProgressChange");
    }
  }
}

float SceneLoaderBase::lastLoadProgress() { return S().last_progress; }

// Gives an empty string when there is no active scene.
std::string SceneLoaderBase::GetCurrentSceneName() {
  eng::Scene* scene = eng::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

bool SceneLoaderBase::IsSceneActive(std::string_view scene_name) {
  eng::Scene* scene = eng::SceneManager::GetActiveScene();
  if (!scene) return false;
  if (EqualsIgnoringCase(scene->name(), scene_name)) return true;
  // The scene with build index 0 also answers to the none_scene name, besides its own.
  return scene->buildIndex() == 0 && EqualsIgnoringCase(scene_name, none_scene);
}

const std::string& SceneLoaderBase::GetSuspendedSceneName() { return S().suspended_scene; }
const std::string& SceneLoaderBase::GetPreviousSceneName() { return S().previous_scene; }

void SceneLoaderBase::AddLoadable(std::shared_ptr<ILoadable> loadable) {
  // A loadable that is already done has nothing to wait for and is not listed.
  if (!loadable || loadable->isDone()) return;
  S().loadables.push_back(std::move(loadable));
}

// Works by identifier, so other entries that share this loadable's identifier are removed and
// disposed too. A finished loadable is left untouched.
void SceneLoaderBase::RemoveLoadable(const std::shared_ptr<ILoadable>& loadable) {
  if (!loadable || loadable->isDone()) return;
  RemoveLoadable(loadable->identifier());
}

void SceneLoaderBase::RemoveLoadable(const std::string& identifier) {
  if (identifier.empty()) return;
  auto& list = S().loadables;
  for (auto it = list.begin(); it != list.end();) {
    if (*it && (*it)->identifier() == identifier) {
      // Keeps the object alive for Dispose after its list entry is erased. Erasing comes first, so
      // a Dispose that takes itself out of the list finds no entry.
      std::shared_ptr<ILoadable> entry = *it;
      it = list.erase(it);
      try {
        entry->Dispose();
      } catch (...) {
        SceneLog::Exception("Loadable");
      }
    } else {
      ++it;
    }
  }
}

// More than a query: when no entry is unfinished, it empties the list. A single unfinished entry
// keeps the whole list, finished entries included.
bool SceneLoaderBase::IsResourcesAreWaiting() {
  auto& list = S().loadables;
  for (const auto& entry : list)
    if (entry && !entry->isDone()) return true;
  list.clear();
  return false;
}

// Null means there is nothing to wait for, so the caller must check before running the result.
RoutinePtr SceneLoaderBase::LoadResourcesAction() {
  if (IsResourcesAreWaiting()) return std::make_shared<LoadResources>();
  SceneLog::Line("Not found waiting respurces for target scene");
  return nullptr;
}

const std::list<std::shared_ptr<ILoadable>>& SceneLoaderBase::loadables() { return S().loadables; }
std::list<std::shared_ptr<ILoadable>>& SceneLoaderBase::LoadableList() { return S().loadables; }

// Factories run only in InitializeSceneOffers. A type registered after the list was built has no
// effect until that runs again.
void SceneLoaderBase::RegisterOfferType(std::string type_name, OfferFactory factory) {
  S().offer_types.push_back({std::move(type_name), std::move(factory)});
}

// Builds the list on first use, which runs the factories. Use listedOffers to look without
// creating anything.
const std::vector<std::shared_ptr<ISceneOffer>>& SceneLoaderBase::offers() {
  if (!S().offers_made) InitializeSceneOffers();
  return S().offers;
}

const std::vector<std::shared_ptr<ISceneOffer>>& SceneLoaderBase::listedOffers() {
  return S().offers;
}

void SceneLoaderBase::InitializeSceneOffers() {
  State& s = S();
  // Set before the factories run, so a factory that calls offers() gets the unfinished list
  // instead of starting the build again.
  s.offers_made = true;
  // A rebuild also drops offers that came in through AddOffer.
  s.offers.clear();
  s.offers.reserve(4);
  for (const OfferType& type : s.offer_types) {
    try {
      std::shared_ptr<ISceneOffer> offer = type.make ? type.make() : nullptr;
      if (!offer)
        SceneLog::Error("Offer " + type.name + " are not ISceneOffer");
      else if (!offer->IsEmpty())
        s.offers.push_back(std::move(offer));
    } catch (...) {
      SceneLog::Exception("create offer");
    }
  }
  std::sort(s.offers.begin(), s.offers.end(),
            [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
  SceneLog::Line("Initialize Scene Offers count: " + std::to_string(s.offers.size()));
}

void SceneLoaderBase::AddOffer(std::shared_ptr<ISceneOffer> offer) {
  if (!offer || offer->IsEmpty()) return;
  // Called for its side effect. Were the list built only later, InitializeSceneOffers would clear
  // it and lose the offer added here.
  offers();
  auto& list = S().offers;
  if (std::find(list.begin(), list.end(), offer) != list.end()) return;
  // Taken now, because the move below leaves offer null.
  std::string name = OfferName(*offer);
  list.push_back(std::move(offer));
  // Stable, so equal priorities keep their order of arrival. As CheckAllOffers starts at the back,
  // the latest of several equals is asked first.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
  SceneLog::Line("Add Scene Offer: " + name);
}

// The index must be within the list; it is not checked.
void SceneLoaderBase::RemoveOfferAt(size_t index) {
  auto& list = S().offers;
  SceneLog::Line("Remove Scene Offer: " + OfferName(*list[index]));
  list.erase(list.begin() + long(index));
}

void SceneLoaderBase::RemoveOffer(const ISceneOffer* offer) {
  // Without a built list there is nothing to remove, and asking offers() would build it
  // needlessly.
  if (!S().offers_made || !offer) return;
  auto& list = S().offers;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == offer) return RemoveOfferAt(i);
}

// Refuses a scene that belongs to a listed offer and keeps the old value. Otherwise closing an
// offer could lead back to an offer's scene.
bool SceneLoaderBase::TrySetPreviousSceneName(const std::string& scene) {
  for (const auto& offer : S().offers)
    if (offer && !offer->OfferScene().empty() && offer->OfferScene() == scene) return false;
  S().previous_scene = scene;
  return true;
}

// Takes the names by value because an offer may rewrite the running transition's target while it
// is asked. Going from A to B with an offer that redirects to C, the transition's target becomes
// C, the suspended scene B and the previous scene A.
OfferReply SceneLoaderBase::CheckAllOffers(std::string current_scene, std::string target_scene) {
  offers();
  State& s = S();
  auto skipped = [&] {
    s.suspended_scene.clear();
    TrySetPreviousSceneName(current_scene);
    SceneLog::Line("All Offers are checked and skipped");
    return OfferReply::Skipped;
  };
  if (s.offers.empty()) {
    SceneLog::Line("Check Scene Offers skipped, offers not found");
    return skipped();
  }
  SceneLog::Line("Check Scene Offers found: " + std::to_string(s.offers.size()));
  // The test compares before it decrements, so three offers are visited as 2, 1, 0 and the
  // unsigned index never wraps inside the loop.
  for (size_t i = s.offers.size(); i-- > 0;) {
    if (i >= s.offers.size()) continue;  // an offer took others out while it was asked
    // This copy keeps the offer alive if it removes itself from the list during the calls below.
    std::shared_ptr<ISceneOffer> offer = s.offers[i];
    if (!offer->IsValid()) {
      SceneLog::Line("Check Scene Offers removed invalid: " + OfferName(*offer));
      // Only entries already visited shift down, so the walk goes on correctly at i - 1.
      s.offers.erase(s.offers.begin() + long(i));
      continue;
    }
    OfferReply reply = OfferReply::Skipped;
    try {
      reply = offer->TryShow(current_scene, target_scene);
    } catch (...) {
      SceneLog::Exception("offer");
      // An offer that throws counts as skipped and the next one is asked.
      continue;
    }
    if (reply == OfferReply::ShownNoAds) {
      SceneLog::Line("Scene Offer redirect to " + GetTargetSceneName() + ": " + OfferName(*offer));
      // Kept so that CompleteOffer can resume the interrupted change once the offer closes.
      s.suspended_scene = target_scene;
      TrySetPreviousSceneName(current_scene);
      return reply;
    }
    if (reply == OfferReply::ShowWithAds) {
      // No change is put aside in this case, so a leftover from an earlier offer must not be
      // resumed.
      s.suspended_scene.clear();
      SceneLog::Line("Scene Offer Shown with Ads: " + OfferName(*offer));
      TrySetPreviousSceneName(current_scene);
      return reply;
    }
  }
  return skipped();
}

void SceneLoaderBase::AddOnScreenObscured(Action handler) {
  S().screenObscured += std::move(handler);
}
void SceneLoaderBase::RemoveOnScreenObscured(const Action& handler) {
  S().screenObscured -= handler;
}
void SceneLoaderBase::AddOnLoadProgressChange(ProgressHandler handler) {
  S().progress.Add(handler);
}
void SceneLoaderBase::RemoveOnLoadProgressChange(const ProgressHandler& handler) {
  S().progress.Remove(handler);
}

}  // namespace Tesk::SceneManagement
