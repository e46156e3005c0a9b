/*
 * Animates the personage and offers it through a static Instance. It idles until MoveToBall runs
 * it to the point's x, then plays "shot", and the listener brings "idle" back on completion.
 * Without a skeleton MoveToBall does nothing.
 */
#include "game/gameplay/personage_controller.h"

#include "engine/core/game_object.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

PersonageController::PersonageController() { Instance = this; }

PersonageController::~PersonageController() {
  // If a newer object has taken over Instance, destroying the older one must not clear it.
  if (Instance == this) Instance = nullptr;
}

void PersonageController::Awake() { sklt = GetComponent<eng::SkeletonAnimation>(); }

void PersonageController::Start() {
  if (!sklt) return;
  sklt->state().SetAnimation(0, "idle", true);
  listener_ = sklt->state().AddListener([this](const eng::TrackEvent& e) {
    if (e.type == eng::TrackEventType::Complete && e.entry->name() == "shot" && sklt)
      sklt->state().SetAnimation(0, "idle", true);
  });
}

void PersonageController::OnDestroy() {
  // The listener holds a pointer to this object and has to go with it.
  if (sklt && listener_) sklt->state().RemoveListener(listener_);
  eng::Tweens::Kill(gameObject());
}

void PersonageController::MoveToBall(eng::Vec3 point, float time) {
  if (!sklt) return;
  sklt->state().SetAnimation(0, "run", true);
  eng::Tweens::MoveX(transform(), point.x, time).SetEase(eng::Ease::Linear).OnComplete([this] {
    if (sklt) sklt->state().SetAnimation(0, "shot", false);
  });
}
