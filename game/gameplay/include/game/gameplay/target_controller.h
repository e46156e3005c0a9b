// A goal target: a post (the stick) topped by a board with a can on it and a coin above.
// It chooses its height, becomes live when it arrives on screen, gets easier after a miss,
// may move up and down, and removes itself once it has scrolled far off the left.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class Collider2D;
class GameObject;
}  // namespace eng

class TargetController final : public eng::Component {
 public:
  // The template's references. Required: the colliders of the can, the board and the coin,
  // which stay off until the target arrives.
  struct Wiring {
    eng::Collider2D* can_collider = nullptr;
    eng::Collider2D* board_collider = nullptr;
    eng::Collider2D* coin_collider = nullptr;
  };

  bool Destroyed = false;  // the target has started removing itself
  // Children found by Init: "Stick", "Board", "Shadow", "Banka" (under "Board") and "coin".
  eng::Handle<eng::GameObject> Stick, Board, Shadow, Can, Coin;
  float CanAngularVelocity = 0;  // the can's motion kept by PauseTarget
  eng::Vec2 CanVelocity;
  float NewScale = 1;  // the stick's vertical scale chosen for this target
  bool MovingTarget = false;
  // The colliders of the can, the board and the coin (any collider kind).
  eng::Handle<eng::Collider2D> CanCollider, BoardCollider, CoinCollider;
  float CurrentScale = 1;     // the stick scale the movement heads to
  float MovingSpeed = 0.25f;  // stick scale units per second
  int ScaleDirection = -1;    // +1 growing, -1 shrinking; a moving target starts shrinking
  float BottomScale = 0, TopScale = 0;  // the stick scale bounds of the movement

  // Takes the template's references; one warning names the required ones left empty.
  void Bind(const Wiring& wiring);
  void Init();
  void SetUp();
  // Lays the target out for the stick scale k: post, board, can on the board, coin above.
  void LayOut(float k);
  void ChangeSprite();
  void EnableColliders(bool enable);
  void SetOnArriveSettings();
  void SetOnArriveMovingSettings(float speed_factor);
  void SetUpEasy();
  void SetUpEasyMoving();
  void PauseTarget(bool pause);

  // The board's local height for a stick scale k: the top of the post (the stick's sprite has
  // its pivot at the bottom).
  float BoardY(float k) const;

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  float CoinY(float board_y) const;
  // The drawn height in the units of the object's parent.
  float SpriteHeight(const eng::Handle<eng::GameObject>& object) const;
  void RemoveSelf();
  void KillTweens();
};
