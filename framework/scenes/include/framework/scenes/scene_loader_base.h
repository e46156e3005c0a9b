// The framework's one door for changing scenes: at most one running transition, the
// loadables the next scene waits for, the scene offers asked at each change, and the
// screen-obscured and load-progress events. It also leaves the start-up scene for the first
// game scene.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "framework/core/delegate.h"
#include "framework/core/loadable.h"
#include "framework/core/scene_offer.h"
#include "framework/core/transition_method.h"

namespace Tesk::SceneManagement {

class TransitionHandler;
using TransitionPtr = std::shared_ptr<TransitionHandler>;

class SceneLoaderBase {
 public:
  static constexpr const char* zero_scene = "InitScene";
  static constexpr const char* none_scene = "None";
  static constexpr const char* transition_simulation = "Simulation-Scene";

  using ProgressHandler = Delegate<void(float)>;
  using OfferFactory = std::function<std::shared_ptr<ISceneOffer>()>;

  // The settings' first_scene_name and transition_duration (seconds).
  static std::string first_scene();
  static float transition_duration();

  // Start-up hook after the first scene has loaded: from "InitScene", the switch to the
  // first scene at the end of this frame.
  static void StaticAwake();
  // Links the loadables and the scene-loading query to this loader (StaticAwake does it too).
  static void Link();

  // Transitions; each returns the running transition, or null.
  // A negative duration means the settings' transition_duration.
  static TransitionPtr SwitchToScene(std::string_view target_scene, float fade_duration = -1);
  [[deprecated]] static TransitionPtr SwitchToScene(std::string_view target_scene,
                                                    float fade_duration, int scene_load_mode);
  // Default takes the settings' transition_method; None fades in no time.
  [[deprecated]] static TransitionPtr SwitchToScene(std::string_view target_scene,
                                                    TransitionMethod transition_type,
                                                    float fade_duration = -1,
                                                    int scene_load_mode = 0);
  static TransitionPtr SwitchViaEmpty(std::string_view target_scene);
  static TransitionPtr SimulateTransition(Action on_screen_obscured, Action show_ads,
                                          float override_duration = -1);
  static TransitionPtr SimulateTransition(std::string_view name, Action on_screen_obscured,
                                          float override_duration = -1);
  // Refused (with an error line) while another transition runs or when `handler` is not valid.
  static TransitionPtr ApplyTransition(TransitionPtr handler);
  static TransitionPtr GetTransitionHandler();
  static bool IsLoadingLevel();
  static void SetTargetScene(std::string_view scene);
  static std::string GetTargetSceneName();
  static void CompleteTransition();
  static void ScreenObscured();
  static void ChangeLoadProgress(float percent);
  static float lastLoadProgress();  // the progress last raised

  // Scene queries.
  static std::string GetCurrentSceneName();
  [[deprecated]] static std::string GetStringCurrentScene() { return GetCurrentSceneName(); }
  static bool IsSceneActive(std::string_view scene_name);
  [[deprecated]] static bool IsSceneLoaded(std::string_view) { return false; }
  static const std::string& GetSuspendedSceneName();  // empty when none
  static const std::string& GetPreviousSceneName();

  // Loadables.
  static void AddLoadable(std::shared_ptr<ILoadable> loadable);
  static void RemoveLoadable(const std::shared_ptr<ILoadable>& loadable);
  static void RemoveLoadable(const std::string& identifier);
  template <class T>
  static std::shared_ptr<T> FindLoadable() {
    for (const auto& entry : loadables())
      if (auto typed = std::dynamic_pointer_cast<T>(entry)) return typed;
    return nullptr;
  }
  static bool IsResourcesAreWaiting();
  static RoutinePtr LoadResourcesAction();
  static const std::list<std::shared_ptr<ILoadable>>& loadables();

  // Offers. The registry stands for type discovery: each registered type is made once, with
  // its parameterless constructor, when the list is first needed.
  static void RegisterOfferType(std::string type_name, OfferFactory factory);
  static void AddOffer(std::shared_ptr<ISceneOffer> offer);
  static void RemoveOffer(const ISceneOffer* offer);
  template <class T>
  static void RemoveOffers() {
    auto& list = offers();
    for (size_t i = list.size(); i-- > 0;)
      if (std::dynamic_pointer_cast<T>(list[i])) RemoveOfferAt(i);
  }
  template <class T>
  static std::shared_ptr<T> FindOffer() {
    for (const auto& offer : offers())
      if (auto typed = std::dynamic_pointer_cast<T>(offer)) return typed;
    return nullptr;
  }
  static void InitializeSceneOffers();
  static OfferReply CheckAllOffers(std::string current_scene, std::string target_scene);
  static bool TrySetPreviousSceneName(const std::string& scene);
  // The list, discovered on first use.
  static const std::vector<std::shared_ptr<ISceneOffer>>& offers();
  // The list as it stands, without discovering it.
  static const std::vector<std::shared_ptr<ISceneOffer>>& listedOffers();

  // Events.
  static void AddOnScreenObscured(Action handler);
  static void RemoveOnScreenObscured(const Action& handler);
  // Any thread may add and remove.
  static void AddOnLoadProgressChange(ProgressHandler handler);
  static void RemoveOnLoadProgressChange(const ProgressHandler& handler);

  // Steps every waiting loadable in turn, with their combined progress and the byte message.
  class LoadResources;

 private:
  static void RemoveOfferAt(size_t index);
  static std::list<std::shared_ptr<ILoadable>>& LoadableList();
};

}  // namespace Tesk::SceneManagement
