// The game's rate-me scene offer. It lists no scenes, so the loader never lists it and the
// panel shows only inside the playground.
#pragma once

#include <string>
#include <vector>

#include "framework/platform_services/rate_me_base_offer.h"

namespace RateMePlugin {

class RateMeOffer final : public Tesk::RateMePlugin::RataMeBaseOffer {
 public:
  static constexpr const char* type_name = "RateMePlugin.RateMeOffer";

  // The scenes after whose end it may show.
  std::vector<std::string> rate_me_after_end;

  std::string OfferScene() override { return "RateMeScene"; }
  // Makes it one of the scene loader's offer types.
  static void Register();

 protected:
  const std::vector<std::string>& Scenes() override { return rate_me_after_end; }
};

}  // namespace RateMePlugin
