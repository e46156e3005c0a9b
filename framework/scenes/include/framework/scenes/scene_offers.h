// Scene offers to build on: the interval-limited base that redirects a change to its own
// scene, the call that resumes the change when an offer is done, and the offer that keeps
// the screen awake in chosen scenes.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "framework/core/scene_offer.h"

namespace Tesk::SceneManagement {

class SceneOfferBase : public ISceneOffer {
 public:
  static constexpr float default_interval = 65.0f;  // seconds of scaled game time

  OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
  const std::vector<std::string>* ScenesList() override { return &Scenes(); }
  bool IsValid() override { return true; }
  // True when it lists no scenes, or its own scene is empty, "None" or not in the build.
  bool IsEmpty() override;

  std::string target_scene() const;
  static bool IsInvalidScenesList(const std::vector<std::string>* scenes_list);
  static bool SceneExistInBuild(const std::string& scene_name);
  virtual bool CanBeShown(const std::string& current_scene);
  virtual float Interval(const std::string& current_scene);
  bool IsDelayShowPassed(const std::string& current_scene);
  // Shows its dialogue or prepares its scene; Skipped refuses.
  virtual OfferReply OnShow(const std::string& current_scene);
  // The subclass calls it when the user is done: a new interval starts, the change resumes.
  virtual void OnComplete();
  [[deprecated]] virtual OfferReply OnClose() { return OfferReply::Skipped; }

  float last_show_time = std::numeric_limits<float>::lowest();
  bool allowOnSameScene = false;

 protected:
  // The scenes after which it may show.
  virtual const std::vector<std::string>& Scenes() = 0;
};

namespace SceneOfferExtension {
// Hands the completion to the running transition, or resumes the change put aside (falling
// back to the previous scene, then the first scene).
void CompleteOffer(ISceneOffer* offer);
}  // namespace SceneOfferExtension

class SleeplessSceneBaseOffer : public ISceneOffer {
 public:
  bool IsEmpty() override;
  bool IsValid() override;
  int32_t priority() override { return 80; }
  OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
  const std::vector<std::string>* ScenesList() override { return &Scenes(); }
  std::string OfferScene() override { return {}; }
  virtual bool IsNeverSleepScreen() { return false; }
  bool IsNotSleep(const std::string& target_scene);

  // Never sleeps when true; a 60 second sleep timeout when false.
  static void SetNeverSleep(bool neverSleep);
  [[deprecated]] static void SetSleepTimeout(bool neverSleep) { SetNeverSleep(neverSleep); }

 protected:
  // The scenes during which the screen must not dim.
  virtual const std::vector<std::string>& Scenes() = 0;
};

// The game's: it lists no scenes, so it is empty and never joins the loader's list.
class SleeplessSceneOffer final : public SleeplessSceneBaseOffer {
 public:
  std::vector<std::string> slepless_scenes;

 protected:
  const std::vector<std::string>& Scenes() override { return slepless_scenes; }
};

}  // namespace Tesk::SceneManagement
