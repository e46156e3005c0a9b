// Shows its plug object exactly while the device has no network, checking at once when
// enabled and then every second of unscaled time (a paused game still sees the network go).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/event_handlers.h"

namespace Tesk {

class NoInternetPlug : public eng::Component, public eng::IPointerDownHandler {
 public:
  static constexpr float kCheckSeconds = 1;

  eng::Handle<eng::GameObject> plug;  // shown while offline
  bool forAssetBundlesOnly = false;   // only when downloadable content is enabled

  bool checking() const { return bool(action); }
  void OnPointerDown(eng::PointerEventData& event) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Check();

  eng::RoutineHandle action;
};

}  // namespace Tesk
