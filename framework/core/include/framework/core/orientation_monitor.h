// Reports switches between landscape and portrait, on applications that may rotate into
// both; polls only while someone listens.
#pragma once

#include <cstdint>

#include "engine/core/application.h"
#include "framework/core/agent_object.h"
#include "framework/core/safe_event.h"

namespace Tesk {

class OrientationMonitor final : public AgentObject<OrientationMonitor> {
 public:
  using ChangedHandler = Delegate<void()>;

  // Ignored unless the application may turn both to a landscape and to a portrait side.
  static void AddOnOrientationChanged(ChangedHandler handler);
  static void RemoveOnOrientationChanged(const ChangedHandler& handler);
  static bool IsLandscape();
  // The device is turned to a landscape side now.
  static bool CheckLandscapeOrientation();

  // The orientations the application may turn to, one bit per eng::ScreenOrientation;
  // every side unless the product locks some out.
  static void SetAllowedOrientations(uint32_t mask);
  static constexpr uint32_t Bit(eng::ScreenOrientation o) { return 1u << uint32_t(o); }
  static constexpr uint32_t kAllOrientations = 0xF;

  bool landscape = false;

 protected:
  void AgentAwake() override;
  void Update() override;

 private:
  static bool MayRotateBothWays();
};

}  // namespace Tesk
