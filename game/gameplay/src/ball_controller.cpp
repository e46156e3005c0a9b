/*
 * Carries one ball from its spawn to its removal. Initialize parks it at the player's
 * BallPosition, and once PlayerController reports the kick, Update watches the flight for a reason
 * to end the round. EndRound lets the first reason through and RemoveBall fades the ball out.
 * FadeEnded then asks PlayerController for a new target after a hit, or for another try at the
 * same one after a miss.
 */
#include "game/gameplay/ball_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/time.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/tweens.h"
#include "framework/audio/audio_controller_base.h"
#include "game/gameplay/ball_shop.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "scene_cleanup.h"

namespace {

void ShowFireOn(BallController& ball, int order) {
  if (!ball.Fire) return;
  if (auto* r = ball.Fire->GetComponent<eng::ParticleSystemRenderer>()) {
    r->set_sortingLayerName("Player");
    r->sortingOrder = order;
  }
}

}  // namespace

void BallController::Initialize() {
  eng::Transform* fire = transform().Find("Fire");
  Fire = fire ? fire->gameObject() : nullptr;
  BallFire = Fire ? Fire->GetComponent<eng::ParticleSystem>() : nullptr;
  BallBody = GetComponent<eng::Rigidbody2D>();
  BallSprite = GetComponent<eng::SpriteRenderer>();
  auto* pc = PlayerController::Instance();
  if (pc) {
    // PlayerController kicks through this handle, so it has to be set before the first release.
    pc->CurrentBallBody = BallBody;
    CurrentTargetPos = pc->CurrentTarget;
    transform().SetPosition(pc->BallPosition);
  }
  if (BallBody) {
    BallBody->set_velocity({0, 0});
    BallBody->set_angularVelocity(0);
    // A kinematic body stays on its spot; ActualKick makes it dynamic again just before the force
    // is applied.
    BallBody->set_isKinematic(true);
  }
  ShowFireOn(*this, 2);
  if (BallFire) BallFire->Stop();
  if (Fire) Fire->SetActive(false);
  SetImage();
}

void BallController::SetImage() {
  const int i = eng::Prefs::GetInt("Ball_Selected_Id", 0);
  // A saved id outside the list, or an empty slot, leaves the present sprite in place.
  if (BallSprite && i >= 0 && i < int(balls.size()) && balls[size_t(i)])
    BallSprite->sprite = balls[size_t(i)];
}

void BallController::LightFire() {
  ShowFireOn(*this, 0);
  if (Fire) Fire->SetActive(true);
  if (BallFire) BallFire->Play();
}

void BallController::OnCollisionEnter2D(const eng::Collision2D& collision) {
  eng::GameObject* other = collision.gameObject;
  // Once the can is hit, later contacts are ignored, so a board touched after the can does not
  // break the clean-hit streak.
  if (!other || Collided) return;
  if (other->CompareTag("Banka")) Collided = true;
  if (other->CompareTag("Board") && !CollidedWithBoard) {
    CollidedWithBoard = true;
    // A burning ball ends on the board with no fade time, and RemoveBall then sets off the boom.
    if (PlayerController::Instance() && PlayerController::Instance()->FireBall) EndRound(0);
  }
}

void BallController::Update() {
  auto* pc = PlayerController::Instance();
  auto* pg = PlaygroundController::Instance();
  if (!pc || (pg && pg->PausePressed) || pc->Reloading || !pc->Kicked || removing_) return;
  const eng::Vec3 pos = transform().position();
  // The target's local x is measured in the field's space, so the ball's is too: the two
  // agree however far the field has scrolled.
  if (!ChangeLayer && transform().localPosition().x > pc->GetCurrentTargetLocalX() + 0.5f) {
    ChangeLayer = true;
    gameObject()->set_layer(0);
  }
  if (BallBody) {
    const eng::Vec2 v = BallBody->velocity();
    // The slow time must be unbroken: one frame with either component at 1 or more starts the two
    // seconds again.
    if (v.y < 1 && v.x < 1)
      velocityTimer += eng::Time::deltaTime();
    else
      velocityTimer = 0;
  }
  if (velocityTimer > 2) {
    eng::log::Info("EndRound =============== CheckVelocityZero = true");
    EndRound(0.3f);
  }
  const eng::Vec3 t = pc->GetCurrentTargetPos();
  // Past the target the ball is out when it is over 2 units above it, or over 2 units beyond it at
  // any height. With the target at (5, -3), a ball at (5.5, -0.5) ends by height and one at (7.1,
  // -3) by distance.
  if (pos.x > t.x && pos.y > t.y + 2) {
    EndRound(0.4f);
  } else if (pos.x > t.x + 2) {
    eng::log::Info("EndRound =============== CheckOutPosition = true");
    EndRound(0.4f);
  }
  if (Collided) EndRound(0.5f);
}

void BallController::EndRound(float time) {
  auto* pc = PlayerController::Instance();
  if (!pc || pc->Reloading || removing_) return;
  // Reloading is the latch: further reasons to end, even in the same frame, return above until
  // PlayerController clears it for the next shot.
  pc->Reloading = true;
  velocityTimer = 0;
  RemoveBall(time);
}

void BallController::RemoveBall(float fade_seconds) {
  removing_ = true;
  if (BallFire) BallFire->Stop();
  if (Fire) Fire->SetActive(false);
  // The miss sound is kept for a ball that touched neither the can nor a coin.
  if (!Collided && !PickedCoin && PlayerController::Instance() &&
      !PlayerController::Instance()->MissSounds.empty())
    Tesk::Audio::AudioControllerBase::PlayRandom(PlayerController::Instance()->MissSounds)
        .Group(0)
        .Volume(1)
        .Start();
  auto* pc = PlayerController::Instance();
  if (pc) {
    // Letting go of the handle now also ends the wind, which PlayerController applies only while
    // CurrentBall is set.
    if (pc->CurrentBall == gameObject()) pc->CurrentBall.reset();
    DestroyWithTweens(pc->ShadowBall);
    if (pc->FireBall && CollidedWithBoard) {
      const eng::Vec3 at = transform().position();
      eng::Handle<eng::GameObject> self(gameObject());
      // The call is tied to the player and not to the ball, so it can outlast the ball; `at` is
      // the fallback position for that case.
      eng::Tweens::DelayedCall(fade_seconds, [at, self] {
        if (PlayerController::Instance())
          PlayerController::Instance()->MakeBoom(self ? self->transform().position() : at);
      }).SetTarget(pc);
    }
  }
  if (BallSprite)
    eng::Tweens::Fade(*BallSprite, 0, fade_seconds).OnComplete([this] { FadeEnded(); });
  else
    eng::Tweens::DelayedCall(
        fade_seconds, [this] { FadeEnded(); }, false)
        .SetTarget(this);
}

void BallController::FadeEnded() {
  eng::Handle<eng::GameObject> self(gameObject());
  if (auto* pc = PlayerController::Instance()) {
    if (pc->CanHit) {
      // A hit that touched the board puts out the fire and resets the streak; a clean one adds 1
      // to it.
      if (CollidedWithBoard) {
        pc->FireBall = false;
        pc->ClearHit = 0;
      } else {
        ++pc->ClearHit;
      }
      pc->ReloadNewTarget();
    } else {
      pc->ReloadNewShot(true);
    }
  }
  DestroyWithTweens(self);
}

void BallController::OnEnable() {
  // The guard keeps a second enable from adding another listener, and OnDisable clears the id so
  // the next enable can add it again.
  if (!look_listener_) look_listener_ = BallShop::Changed.Add([this] { SetImage(); });
  SetImage();  // a look chosen while the ball was hidden under the panel
}

void BallController::OnDisable() {
  if (look_listener_) BallShop::Changed.Remove(look_listener_);
  look_listener_ = 0;
}

void BallController::OnDestroy() {
  auto* pc = PlayerController::Instance();
  // A newer ball may already be the current one, so only the ball's own entry is cleared.
  if (pc && pc->CurrentBall == gameObject()) pc->CurrentBall.reset();
}
