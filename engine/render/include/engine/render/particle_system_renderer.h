// Draws the particles of the ParticleSystem on the same object as sprites, sorted with every
// other renderer by sorting layer and order. A particle is its sprite (or its texture-sheet
// frame) centred on it, at its size, turn and colour.
#pragma once

#include "engine/render/renderer.h"

namespace eng {

class ParticleSystem;
class Sprite;

enum class ParticleRenderMode {
  Billboard,  // turned by the particle's rotation
  Stretched,  // the sprite's top trails behind the motion, lengthened by lengthScale
};

class ParticleSystemRenderer final : public Renderer {
 public:
  const Sprite* sprite = nullptr;  // used when the system has no texture-sheet frames
  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  float lengthScale = 1;  // Stretched: times the sprite's height

  Bounds bounds() const override;
  void Draw(DrawContext& context) const override;
  // Kept while there are no particles to draw.
  uint64_t DrawSignature() const override;

  // Half the diagonal of the largest sprite drawn for `system`, at size 1, world units.
  float SpriteReach(const ParticleSystem& system) const;
};

}  // namespace eng
