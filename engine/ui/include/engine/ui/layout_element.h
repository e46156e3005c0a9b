// Overrides the layout sizes of its object (canvas units) for the layout group it is in:
// each size at or above 0 replaces the one its content gives; ignoreLayout takes the object
// out of its group's layout altogether.
#pragma once

#include "engine/ui/ui_behaviour.h"

namespace eng {

class LayoutElement final : public UiBehaviour {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace eng
