// Lets the event system find the graphics of its canvas: a canvas without an enabled one
// takes no touches.
#pragma once

#include "engine/ui/ui_behaviour.h"

namespace eng {

class GraphicRaycaster final : public UiBehaviour {};

}  // namespace eng
