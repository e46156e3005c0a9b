/*
 * Hands the scene loader a factory, keyed by type_name, that builds a fresh shared offer.
 */
#include "game/gameplay/rate_me_offer.h"

#include <memory>

#include "framework/scenes/scene_loader_base.h"

namespace RateMePlugin {

void RateMeOffer::Register() {
  Tesk::SceneManagement::SceneLoaderBase::RegisterOfferType(
      type_name, [] { return std::make_shared<RateMeOffer>(); });
}

}  // namespace RateMePlugin
