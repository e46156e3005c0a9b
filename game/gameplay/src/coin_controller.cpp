/*
 * Collects a coin when a ball touches it. The coins are credited at once; the rest is show: the
 * coin leaves the target, flies to the top of the screen, fades and is destroyed.
 */
#include "game/gameplay/coin_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/collider2d.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/render_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "framework/audio/audio_controller_base.h"
#include "game/gameplay/ball_controller.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "game/shell/get_screen.h"
#include "scene_cleanup.h"

void CoinController::Awake() { SpinAnimator = GetComponent<eng::Animator>(); }

void CoinController::Pause() {
  if (!SpinAnimator) return;
  savedSpeed = SpinAnimator->speed;
  SpinAnimator->speed = 0;
}

void CoinController::Resume() {
  savedSpeed = 1;
  if (SpinAnimator) SpinAnimator->speed = 1;
}

void CoinController::OnTriggerEnter2D(eng::Collider2D& other) {
  if (Collided || !other.gameObject()->CompareTag("Ball")) return;
  auto* ball = other.gameObject()->GetComponentInParent<BallController>();
  // The flag sits on the ball, so one ball collects at most one coin; it also keeps RemoveBall
  // from playing the miss sound.
  if (!ball || ball->PickedCoin) return;
  ball->PickedCoin = true;
  auto* pc = PlayerController::Instance();
  if (auto* pg = PlaygroundController::Instance()) {
    // A burning ball earns 2 + 1 = 3 coins, any other ball 1.
    if (pc && pc->FireBall) pg->AddCoin(2);
    pg->AddCoin(1);
  }
  Collided = true;
  // Scaling and flight share this duration and so finish together.
  const float d = eng::Random::Range(0.2f, 0.4f);
  if (SpinAnimator) SpinAnimator->SetTrigger("Hit");
  if (pc) {
    if (pc->TargetParent) transform().SetParent(&pc->TargetParent->transform(), true);
    // Once the coin is out of the target's hierarchy, PlayerController's Release needs this entry
    // to remove it.
    pc->ReleaseItems.emplace_back(gameObject());
    if (!pc->CoinSounds.empty())
      Tesk::Audio::AudioControllerBase::PlayRandom(pc->CoinSounds).Group(0).Volume(1).Start();
  }
  eng::Tweens::Scale(transform(), 1, d).SetEase(eng::Ease::InQuint);
  // The callbacks hold handles instead of this component, and the sprite is tested again when the
  // flight ends.
  eng::Handle<eng::GameObject> self(gameObject());
  eng::Handle<eng::SpriteRenderer> sprite(GetComponent<eng::SpriteRenderer>());
  eng::Tweens::MoveY(transform(), GetScreen::top() - 2, d)
      .SetEase(eng::Ease::InQuint)
      .OnComplete([self, sprite]() mutable {
        auto gone = [self]() mutable { DestroyWithTweens(self); };
        if (sprite)
          eng::Tweens::Fade(*sprite, 0, 0.2f).OnComplete(gone);
        else
          gone();
      });
}

void CoinController::OnDestroy() { eng::Tweens::Kill(this); }
