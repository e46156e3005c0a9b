/*
 * Moves a skeletal character and picks its animation. It loops "idle" until MoveToBall runs it to
 * the point's x and plays "shot" there; the listener added in Start returns it to "idle" when the
 * shot completes. Without a skeleton it neither moves nor animates.
 */
#include "game/gameplay/character_controller.h"

#include "engine/core/game_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

void CharacterController::Awake() { skeleton = GetComponent<eng::SkeletonAnimation>(); }

void CharacterController::Start() {
  if (!skeleton) return;
  skeleton->state().SetAnimation(0, "idle", true);
  listener_ = skeleton->state().AddListener([this](const eng::TrackEvent& e) {
    if (e.type == eng::TrackEventType::Complete && e.entry->name() == "shot" && skeleton)
      skeleton->state().SetAnimation(0, "idle", true);
  });
}

void CharacterController::OnDestroy() {
  // The listener captures this object, so it must not stay registered after it.
  if (skeleton && listener_) skeleton->state().RemoveListener(listener_);
  eng::Tweens::Kill(gameObject());
}

void CharacterController::MoveToBall(eng::Vec3 point, float time) {
  if (!skeleton) return;
  skeleton->state().SetAnimation(0, "run", true);
  eng::Tweens::MoveX(transform(), point.x, time).SetEase(eng::Ease::Linear).OnComplete([this] {
    if (skeleton) skeleton->state().SetAnimation(0, "shot", false);
  });
}
