// An outline behind the glyphs of the Text on the same object: copies of them in the effect
// colour, shifted by the effect distance (canvas units) either way along x and y. The text
// colour's alpha fades the outline with it.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/ui_behaviour.h"

namespace eng {

class Outline final : public UiBehaviour {
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
};

}  // namespace eng
