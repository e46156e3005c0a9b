/*
 * Slides a language menu in and out, turning an arrow along with it. Awake finds the panel's own
 * rect and the scroll view, and Start collects the language toggles and sets the initial state.
 * After that each ShowMenu call flips sliderShown and animates from wherever the panel and arrow
 * currently stand.
 */
#include "framework/localization/sliding_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "framework/core/do_smooth_instruction.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/tesk_debug.h"
#include "framework/localization/lang_toggle.h"
#include "framework/localization/languages.h"

namespace Tesk::Localization {

void SlidingPanel::Awake() {
  Slider = gameObject()->GetComponent<eng::RectTransform>();
  if (!scroller) scroller = gameObject()->GetComponentInChildren<eng::ScrollRect>(true);
}

void SlidingPanel::Start() {
  children.clear();
  if (scroller && scroller->content)
    scroller->content->gameObject()->GetComponentsInChildren<LangToggle>(children, true);
  else
    Utility::TeskDebugExtensions::Warning(Utility::TeskDebug::Localization,
                                          "SlidingPanel have no ScrollRect in childrens");
  if (Rotator) Rotator->SetLocalRotation(0);
  isMoving = false;
  sliderShown = !default_hidden;
  // Only a hidden start places the panel; a shown start leaves it where it already is.
  if (default_hidden && Slider) Slider->set_anchoredPosition(PanelPosition(false));
}

// Hidden is the anchor origin; shown is offset by the panel's own size, so a width of 300 with
// direction (-1, 0) gives (-300, 0).
eng::Vec2 SlidingPanel::PanelPosition(bool shown) const {
  if (!shown || !Slider) return {0, 0};
  eng::Rect rect = Slider->rect();
  return {rect.width * slide_direction.x, rect.height * slide_direction.y};
}

float SlidingPanel::ScrollPosition(int index, int count, bool vertical) {
  float p = count < 2 ? 1.f : float(index) / float(count - 1);
  return vertical ? 1 - p : p;
}

void SlidingPanel::StopMoving() {
  eng::Routines::Stop(move_);
  eng::Routines::Stop(turn_);
  isMoving = false;
}

// Stops the running routines first, so a call made mid-slide reverses from the current position
// without two animations competing.
void SlidingPanel::ShowMenu() {
  StopMoving();
  sliderShown = !sliderShown;
  if (sliderShown && !children.empty()) {
    int count = int(children.size());
    for (int i = 0; i < count; ++i) {
      if (children[i]->lang != Languages::GetLanguage()) continue;
      // Runs a frame later, so the scroll view is checked again then.
      NextFrameCall::Add([view = scroller, i, count] {
        if (!view) return;
        if (view->vertical)
          view->set_verticalNormalizedPosition(ScrollPosition(i, count, true));
        else
          view->set_horizontalNormalizedPosition(ScrollPosition(i, count, false));
      });
      break;
    }
  }
  isMoving = true;
  if (Rotator) {
    eng::Transform* arrow = Rotator;
    turn_ = eng::Routines::Start(
        DoSmoothInstruction::Create(
            arrow->localRotation(), sliderShown ? 180.f : 0.f, sliderDeuration,
            Delegate<void(float)>([arrow](float z) { arrow->SetLocalRotation(z); })),
        this);
  }
  if (Slider) {
    eng::RectTransform* panel = Slider;
    eng::Vec2 from = panel->anchoredPosition(), to = PanelPosition(sliderShown);
    auto movement = DoSmoothInstruction::Create(eng::Vec3{from.x, from.y, 0},
                                                eng::Vec3{to.x, to.y, 0}, sliderDeuration,
                                                Delegate<void(eng::Vec3)>([panel](eng::Vec3 p) {
                                                  panel->set_anchoredPosition({p.x, p.y});
                                                }));
    // The panel's slide, not the arrow's turn, decides when the movement has ended.
    movement->OnComplete(Action([this] { isMoving = false; }));
    move_ = eng::Routines::Start(movement, this);
  }
}

}  // namespace Tesk::Localization
