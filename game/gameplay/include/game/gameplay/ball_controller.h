// The ball of one shot: kinematic on its spot until the kick, then it decides when the shot
// is over (can hit, past or over the target, or nearly at rest), fades out and hands over to
// the shot cycle. A fire ball that touches a board explodes at once.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class Sprite;
class SpriteRenderer;
}  // namespace eng

class BallController final : public eng::Component {
 public:
  float velocityTimer = 0;                        // seconds the ball has been slow
  eng::Handle<eng::GameObject> CurrentTargetPos;  // the live target when initialised
  bool Collided = false;                          // touched an object tagged "Banka"
  bool ChangeLayer = false;                       // already moved to the default physics layer
  bool CollidedWithBoard = false;                 // touched an object tagged "Board"
  eng::Handle<eng::Rigidbody2D> BallBody;
  eng::Handle<eng::GameObject> Fire;  // the child named "Fire"
  eng::Handle<eng::ParticleSystem> BallFire;
  eng::Handle<eng::SpriteRenderer> BallSprite;
  bool PickedCoin = false;  // this ball has taken a coin
  // The selectable ball looks, indexed by the stored "Ball_Selected_Id".
  std::vector<const eng::Sprite*> balls;

  void Initialize();
  void SetImage();
  void LightFire();
  void EndRound(float time);
  void InstantExplode() { EndRound(0); }
  void RemoveBall(float fade_seconds);

  void OnCollisionEnter2D(const eng::Collision2D& collision) override;

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FadeEnded();
  bool removing_ = false;
  int look_listener_ = 0;  // follows the look chosen in the ball panel
};
