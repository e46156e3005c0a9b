// The first-time hint: on a new player's very first shot an animated hand shows the drag on
// the kick area until the first touch. A stored flag makes it show once.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "game/shell/live_instance.h"

namespace eng {
class GameObject;
}

class KickHint final : public eng::Component {
 public:
  static KickHint* Instance() { return LiveInstance<KickHint>::Get(); }
  static constexpr const char* kShownKey = "HintShown";

  eng::Handle<eng::GameObject> Hand;  // the hand (art assets/art/ui/kick_hint.svg)
  // Offsets from the ball spot, world units: a medium kick at 45 degrees that starts above the
  // ball, so that a player who copies it stays clear of the screen's edges.
  eng::Vec2 dragFrom{1.5f, 2.5f};
  eng::Vec2 dragTo{-0.2f, 0.8f};
  float dragSeconds = 1.2f;

  // Shows the hand when the hint was never shown; called when a round starts.
  void Begin();
  // The first touch on the kick area: hide the hand and remember it was shown.
  void Touched();
  // Hides the hand without storing anything (leaving the playground).
  void Stop();
  bool showing() const { return showing_; }

 protected:
  void OnDestroy() override;

 private:
  eng::Vec3 spot_from() const;
  eng::Sequence loop_;
  bool showing_ = false;
  LiveInstance<KickHint> live_{this};
};
