// The coin above a target's can: caught in flight by a ball it adds coins (three for a fire
// ball), then flies up to the top of the screen and fades out.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Animator;
}

class CoinController final : public eng::Component {
 public:
  eng::Handle<eng::Animator> SpinAnimator;  // the spin animation, found at start
  bool Collided = false;                    // the coin has been taken
  float savedSpeed = 1;                     // the animator speed kept while paused

  void Pause();
  void Resume();

  void OnTriggerEnter2D(eng::Collider2D& other) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
