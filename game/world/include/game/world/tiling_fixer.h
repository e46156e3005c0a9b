// Keeps a renderer's texture tiling and offset at their neutral values. Our materials carry
// only a colour, never a texture scale or offset, so the neutral values always hold and there
// is nothing to reset: the component only takes its renderer.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {
class Renderer;
}

class TilingFixer final : public eng::Component {
 public:
  eng::Handle<eng::Renderer> renderer;

 protected:
  void Awake() override;
};
