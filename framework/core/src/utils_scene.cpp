// The utilities that reach into scene components: animators, canvas groups, the camera.
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "framework/core/utils.h"

namespace Tesk {

// A missing controller and an unknown clip name end the same way: an error is logged and the
// length is 0.
float Utils::GetClipLength(const eng::Animator& animator, std::string_view clipName) {
  const eng::AnimatorController* controller = animator.controller();
  const eng::AnimationClip* clip = controller ? controller->FindClip(clipName) : nullptr;
  if (clip) return clip->length();
  eng::log::Error("Animator [" + animator.gameObject()->name() + "] have no clip with name: " +
                  std::string(clipName));
  return 0;
}

eng::Routine Utils::FadeAction(eng::CanvasGroup* group, float target, float duration,
                               std::function<void()> callback, bool toggle_object) {
  // The group can be destroyed while the fade waits for a frame, so the handle is tested again
  // after each wait.
  eng::Handle<eng::CanvasGroup> alive(group);
  target = eng::mathf::Clamp01(target);
  // Switched on before the fade in, while switching off further down waits until the fade out has
  // ended; otherwise neither would be seen.
  if (alive && target > 0.99f && toggle_object) alive->gameObject()->SetActive(true);
  if (alive && duration <= 0) {
    alive->alpha = target;
  } else if (alive) {
    // The speed comes from the distance left, so the fade takes the full duration from whatever
    // alpha it starts at: 0.25 to 1 in 0.5 s is 1.5 per second.
    float speed = std::fabs(target - alive->alpha) / duration;
    while (alive && alive->alpha != target) {
      alive->alpha = eng::mathf::MoveTowards(alive->alpha, target, speed * eng::Time::unscaledDeltaTime());
      if (alive->alpha == target) break;
      co_await eng::NextFrame{};
    }
  }
  if (alive && toggle_object && target < 0.01f) alive->gameObject()->SetActive(false);
  // Runs also when the group was null or has gone, so a caller waiting for the end still hears of
  // it.
  if (callback) callback();
}

// Where the camera's aspect lies between the bounds, as 0 to 1: aspect 1.5 between 1 and 2 gives
// 0.5. Equal bounds return 0 before they can divide by zero.
float Utils::GetAspectDelta(float min_aspect, float max_aspect) {
  eng::Camera* camera = eng::Camera::main();
  if (!camera) return 0;
  if (min_aspect > max_aspect) std::swap(min_aspect, max_aspect);
  if (max_aspect == min_aspect) return 0;
  return eng::mathf::Clamp01((camera->aspect() - min_aspect) / (max_aspect - min_aspect));
}

}  // namespace Tesk
