/*
 * Reacts to what the can touches. The first ball contact frees it from the target, knocks it away
 * and marks the shot as a hit; the ground makes it fade out and go; a wall clears it once the next
 * shot is ready. BallController later reads the CanHit flag set here to choose between a new
 * target and a retry.
 */
#include "game/gameplay/can_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/tweens.h"
#include "framework/audio/audio_controller_base.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "scene_cleanup.h"

namespace {

void PlayRandom(const std::vector<eng::AudioClipPtr>& clips) {
  if (clips.empty()) return;
  Tesk::Audio::AudioControllerBase::PlayRandom(clips).Group(0).Volume(1).Start();
}

}  // namespace

void CanController::OnCollisionEnter2D(const eng::Collision2D& collision) {
  eng::GameObject* other = collision.gameObject;
  if (!other) return;
  if (other->CompareTag("Ball") && !Collided) HitByBall();
  if (!other->CompareTag("Ground")) return;
  PlayCanHitSound();
  if (Faded) return;
  // Bouncing would start another fade on each ground contact without this latch; the sound above
  // still plays.
  Faded = true;
  eng::Handle<eng::GameObject> self(gameObject());
  auto gone = [self]() mutable { DestroyWithTweens(self); };
  if (auto* sr = GetComponent<eng::SpriteRenderer>())
    eng::Tweens::Fade(*sr, 0, 0.5f).OnComplete(gone);
  else
    gone();
}

void CanController::HitByBall() {
  Collided = true;
  auto* pc = PlayerController::Instance();
  auto* pg = PlaygroundController::Instance();
  // The can starts under the target's board; moving it to the field lets it fly free of the
  // target's own movement.
  if (pc && pc->TargetParent) transform().SetParent(&pc->TargetParent->transform(), true);
  if (auto* body = GetComponent<eng::Rigidbody2D>()) {
    // Forces do not move a kinematic body, so this comes before the push.
    body->set_isKinematic(false);
    body->AddForce({15, 5});
    body->set_angularVelocity(-300);
  }
  if (pc) {
    if (pc->CrushedCan)
      if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->sprite = pc->CrushedCan;
    // No longer a child of the target, the can must be listed here for Release to remove it.
    pc->ReleaseItems.emplace_back(gameObject());
    pc->CanHit = true;
  }
  eng::Handle<eng::GameObject> self(gameObject());
  eng::Tweens::DelayedCall(0.1f, [self] {
    if (self) self->set_layer(0);
  }).SetTarget(this);
  if (pg) {
    pg->ScoreUp(1);
    // Roughly three hits in ten show the message.
    if (eng::Random::Range(0, 100) < 30) pg->ShowGoal("goal");
  }
  if (pc) PlayRandom(pc->HitCheerSounds);
  PlayCanHitSound();
}

void CanController::PlayCanHitSound() {
  auto* pc = PlayerController::Instance();
  // While the can's source is still playing, a new hit sound is skipped.
  if (!pc || (pc->CanSource && pc->CanSource->isPlaying())) return;
  PlayRandom(pc->CanHitSounds);
}

void CanController::OnTriggerEnter2D(eng::Collider2D& other) {
  auto* pc = PlayerController::Instance();
  // Initialized is false from the run-up until the next shot is ready, so a can flying through a
  // wall during the shot is kept.
  if (!other.gameObject()->CompareTag("Wall") || !pc || !pc->Initialized || pc->Reloading) return;
  eng::Handle<eng::GameObject> self(gameObject());
  DestroyWithTweens(self);
}

void CanController::OnDestroy() { eng::Tweens::Kill(this); }
