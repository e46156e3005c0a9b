// The coin above a target's can: caught in flight by a ball it adds coins (three for a fire
// ball), then flies up to the top of the screen and fades out.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Animator;
}

class CoinScr final : public eng::Component {
 public:
  eng::Handle<eng::Animator> CoinAnim;  // the spin animation, found at start
  bool Colided = false;                 // the coin has been taken
  float animspeed = 1;                  // the animator speed kept while paused

  void Pause();
  void UnPause();

  void OnTriggerEnter2D(eng::Collider2D& other) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
