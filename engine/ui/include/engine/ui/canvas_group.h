// Settings for a whole branch of the UI: its opacity, whether its controls react, and
// whether it takes touches at all. Groups multiply down the hierarchy unless one ignores the
// groups above it.
#pragma once

#include "engine/ui/ui_behaviour.h"

namespace eng {

class CanvasGroup final : public UiBehaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Whether the groups over `rect` (its own included) let its controls react, or take touches.
  static bool AllowsInteraction(const RectTransform& rect);
  static bool BlocksRaycasts(const RectTransform& rect);
};

}  // namespace eng
