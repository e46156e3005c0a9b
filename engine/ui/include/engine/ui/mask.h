// Clips what is drawn under its object to its rectangle, and touches too. The clip is the
// rectangle's bounds on screen (a turned mask clips to the box around it), made with the
// renderer's clip rectangle.
#pragma once

#include "engine/ui/ui_behaviour.h"

namespace eng {

class Mask final : public UiBehaviour {
 public:
  bool showMaskGraphic = true;  // draw the graphic on the mask's own object
};

}  // namespace eng
