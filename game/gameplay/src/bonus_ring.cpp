/*
 * Rewards a shot through a ring: entering grants the ring's bonus, and a ball leaving it has its
 * fire lit.
 */
#include "game/gameplay/bonus_ring.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/gameplay/ball_controller.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"

void BonusRing::OnTriggerEnter2D(eng::Collider2D& other) {
  eng::GameObject* o = other.gameObject();
  if (Collided || !(o->CompareTag("Ball") || o->CompareTag("Rocket"))) return;
  // The latch is set before the bonus, so one ring pays once however often it is entered.
  Collided = true;
  auto* pg = PlaygroundController::Instance();
  if (!pg) return;
  // The factor holds until PlayerController sets it back to 1 for the next shot.
  if (type == Type::Gold) pg->ScoreMultiply = 3;
  if (type == Type::Green) {
    pg->BallsInt += 1;
    pg->RefreshBallsText();
  }
}

void BonusRing::OnTriggerExit2D(eng::Collider2D& other) {
  if (!other.gameObject()->CompareTag("Ball")) return;
  if (auto* pc = PlayerController::Instance(); pc && pc->CurrentBallController)
    pc->CurrentBallController->LightFire();
}
