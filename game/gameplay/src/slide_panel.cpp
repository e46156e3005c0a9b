/*
 * Slides a UI panel between its rest position and one offset by its own size. Enabling or toggling
 * picks the target; Update then covers a share of the remaining gap per frame, so the panel slows
 * as it nears.
 */
#include "game/gameplay/slide_panel.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

void SlidePanel::Awake() { pannel = gameObject()->GetComponent<eng::RectTransform>(); }

void SlidePanel::OnEnable() {
  pannel_shown = shown_by_default;
  ComputeTarget();
  if (!transition_to_default && pannel) pannel->set_anchoredPosition(target);
}

void SlidePanel::ComputeTarget() {
  if (pannel_shown || !pannel) {
    target = {0, 0};
    return;
  }
  const eng::Vec2 size = pannel->size();
  // A 300 by 100 panel with direction (-1, 0) hides at (-300, 0).
  target = {size.x * slide_direction.x, size.y * slide_direction.y};
}

void SlidePanel::ShowPannel() {
  pannel_shown = !pannel_shown;
  if (!pannel) eng::log::Warning("No pannel attached");
  ComputeTarget();
}

void SlidePanel::Step(float seconds) {
  if (!pannel) return;
  const eng::Vec2 at = pannel->anchoredPosition();
  const float dx = target.x - at.x, dy = target.y - at.y;
  if (dx * dx + dy * dy < 1e-10f) return;
  // A share below 1 leaves some gap, so the last stretch snaps.
  if (std::fabs(dx) + std::fabs(dy) <= min_diff) {
    pannel->set_anchoredPosition(target);
    return;
  }
  const float share = eng::mathf::Clamp01(seconds * slide_speed);
  pannel->set_anchoredPosition({at.x + dx * share, at.y + dy * share});
}

void SlidePanel::Update() { Step(eng::Time::deltaTime()); }
