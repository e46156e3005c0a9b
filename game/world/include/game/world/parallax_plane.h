// A scenery plane whose tiles change pictures: the spacing comes from the tiles' own width,
// and a new picture, drawn at set scroll positions, shows on the next tile that wraps.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/world/parallax_plane_base.h"

namespace eng {
class Sprite;
class SpriteRenderer;
}  // namespace eng

class ParallaxPlane : public ParallaxPlaneBase {
 public:
  ParallaxPlane() {
    parallaxFactor = 2;
    Overlap = -0.1f;
  }

  // World units of scroll between picture draws.
  float pictureChangeInterval = 30;
  std::vector<const eng::Sprite*> Sprites;
  // The tiles' renderers, in the order of Tiles.
  std::vector<eng::Handle<eng::SpriteRenderer>> TileRenderers;
  int ActiveSprite = 0;

  void ExtraInit() override;
  void ExtraElementInit(int i) override;
  void ExtraProcess(eng::Vec3 cam_pos) override;
  void OnTileWrapped() override;
  virtual void MeasureTileSpacing();

  // Draws a new picture when `x` lies within 0.01 past a multiple of pictureChangeInterval.
  void SpriteChange(float x);

 private:
  void ShowActiveSprite(int tile);
};
