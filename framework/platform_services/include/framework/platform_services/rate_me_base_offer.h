// The rate-me dialog as a scene offer: between two scenes the loader may switch to the
// offer's own scene, which shows the panel; the switch goes on when the dialog ends.
#pragma once

#include <string>

#include "framework/platform_services/rate_me_module.h"
#include "framework/scenes/scene_offers.h"

namespace Tesk::RateMePlugin {

class RataMeBaseOffer : public SceneManagement::SceneOfferBase {
 public:
  static constexpr int32_t default_priority = 50;

  RataMeBaseOffer();
  ~RataMeBaseOffer() override;

  int32_t priority() override { return default_priority; }
  bool IsEmpty() override;
  // Refused, with a warning, once the player's answers have ended the evaluation.
  bool CanBeShown(const std::string& current_scene) override;
  SceneManagement::OfferReply OnShow(const std::string& current_scene) override;
  // A subclass's further conditions, and what it does as the dialog shows.
  virtual bool ExtraConditions(const std::string& current_scene, const std::string& target_scene);
  virtual void OnShowDialog(const std::string& current_scene, const std::string& target_scene);
  virtual bool IsCanBeShown(const std::string& current_scene);

 private:
  void DialogClosed(bool positive);
  bool listening_ = false;
};

}  // namespace Tesk::RateMePlugin
