// The can on a target's board: knocked off by the ball it scores, flies away crushed, and
// fades out on the ground or is cleared by a wall once the next shot is ready.
#pragma once

#include "engine/core/component.h"

class CanController final : public eng::Component {
 public:
  bool Collided = false;  // the ball has hit this can
  bool Faded = false;     // the can has started fading out

  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnTriggerEnter2D(eng::Collider2D& other) override;

 protected:
  void OnDestroy() override;

 private:
  void HitByBall();
  void PlayCanHitSound();
};
