// A scene offer: a small policy the scene loader asks at every scene change, behind the
// opaque fade, whether it wants to step in (redirect to its own scene, show an ad, or only
// use the moment for a side effect).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/enum_names.h"

namespace Tesk::SceneManagement {

enum class OfferReply : uint8_t { Skipped = 0, ShownNoAds = 1, ShowWithAds = 2 };

class ISceneOffer {
 public:
  virtual ~ISceneOffer() = default;
  // Nothing to do in this build: never listed.
  virtual bool IsEmpty() = 0;
  // Still applies; an invalid offer drops out of the list at the next check.
  virtual bool IsValid() = 0;
  virtual int32_t priority() = 0;  // higher is asked first
  virtual OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) = 0;
  // The scenes it cares about; null when it has none.
  virtual const std::vector<std::string>* ScenesList() = 0;
  // Its own scene; empty when it has none.
  virtual std::string OfferScene() = 0;
};

}  // namespace Tesk::SceneManagement

template <>
struct Tesk::EnumNames<Tesk::SceneManagement::OfferReply> {
  using T = Tesk::SceneManagement::OfferReply;
  static constexpr EnumEntry<T> entries[] = {
      {T::Skipped, "Skipped"}, {T::ShownNoAds, "ShownNoAds"}, {T::ShowWithAds, "ShowWithAds"}};
};
