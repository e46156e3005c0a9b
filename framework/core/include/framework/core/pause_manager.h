// The global pause: time scale and sound stop together. A pause the game asks for locks
// out the application's own background pause and resume until the game unpauses.
#pragma once

#include "engine/core/routine.h"
#include "framework/core/delegate.h"
#include "framework/core/safe_event.h"

namespace Tesk {

class PauseManager {
 public:
  using PauseHandler = Delegate<void(bool)>;

  // Raised with the new state on every pause change.
  static void AddOnPause(PauseHandler handler);
  static void RemoveOnPause(const PauseHandler& handler);

  static bool IsPaused();
  // A game pause: pausing locks out the application's pause, unpausing lets it in again.
  static void SetPause(bool pause);
  static void TogglePause() { SetPause(!IsPaused()); }
  static bool allowAppPause();

  // Start-up hook after the first scene: ties the pause to the application's background.
  static void StaticAwake();

  // Whether a full-screen ad covers the application; set by the ads state. While one
  // does, the application's background changes leave the pause alone.
  using FullscreenAdQuery = bool (*)();
  static void SetFullscreenAdQuery(FullscreenAdQuery query);

  // While paused, puts the time scale back to 0 at every physics step, so nothing else can
  // resume time; ends at the first physics step after unpausing.
  class UpdateTimeScale final : public eng::IEnumerator {
   public:
    bool MoveNext() override;
    eng::Yield Current() const override { return eng::Yield::FixedUpdate(); }
  };

 private:
  static void OnApplicationPause(bool appPause);
  static void Apply(bool newState);
};

}  // namespace Tesk
