/*
 * Ties OnButtonClick to the button on the same object from Awake until OnDestroy, and sets up the
 * animator and, when asked, the pivot.
 */
#include "framework/ui/button_click_handler.h"

#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/rect_transform_utils.h"

namespace Tesk {

void ButtonClickHandler::Awake() {
  button = GetComponent<eng::Button>();
  rectTransform = GetComponent<eng::RectTransform>();
  if (eng::Button* b = button.get()) subscription_ = b->onClick.Add([this] { OnButtonClick(); });
  // Buttons of a pause panel must still animate while the game is paused.
  if (auto* animator = GetComponent<eng::Animator>())
    animator->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
  if (eng::RectTransform* rect = rectTransform.get(); rect && center_pivot)
    RectTransformUtils::CenterPivot(*rect);
}

void ButtonClickHandler::OnDestroy() {
  // The callback holds a raw this, so it must leave the button's list before this component goes.
  if (eng::Button* b = button.get()) b->onClick.Remove(subscription_);
}

}  // namespace Tesk
