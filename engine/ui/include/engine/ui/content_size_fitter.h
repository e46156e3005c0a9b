// Sizes its own rectangle to its content's layout size (its layout group's or its graphic's),
// along each axis that is not left unconstrained.
#pragma once

#include "engine/ui/ui_behaviour.h"

namespace eng {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public UiBehaviour {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace eng
