// Draws one sprite at its object's transform, tinted by its colour, its material and the
// lights of its sorting layer. Tiled mode repeats the sprite across a width (scenery planes).
#pragma once

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

enum class SpriteDrawMode { Simple, Tiled };

class SpriteRenderer : public Renderer {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  // Mirror the sprite about its pivot.
  bool flipX = false, flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  // Tiled mode: the width covered, in world units before the transform's scale; whole copies
  // of the sprite from the left, the last one cut. 0 means one sprite's width.
  float tiledWidth = 0;

  Bounds bounds() const override;
  void Draw(DrawContext& context) const override;
  uint64_t DrawSignature() const override;

 private:
  // The covered rectangle around the origin, before the transform and the flips.
  void LocalRect(float* left, float* bottom, float* width, float* height) const;
};

}  // namespace eng
