/*
 * Gives a scrolling plane its pictures: the spacing of its tiles comes from the first tile's
 * sprite, and a randomly chosen sprite replaces a tile's picture as the tile wraps.
 */
#include "game/world/parallax_plane.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"

void ParallaxPlane::ExtraInit() {
  ActiveSprite = 0;
  MeasureTileSpacing();
}

void ParallaxPlane::MeasureTileSpacing() {
  if (TileRenderers.empty() || !TileRenderers[0]) return;
  const eng::SpriteRenderer& first = *TileRenderers[0];
  const float scale = first.transform().lossyScale().x;
  if (scale == 0) return;
  // Dividing by the scale turns the world width into the group's local units, so a sprite 12 wide
  // at scale 1.5 with no Overlap gives a spacing of 8.
  TileSpacing = Overlap + first.bounds().size.x / scale;
}

void ParallaxPlane::ExtraElementInit(int i) { ShowActiveSprite(i); }

void ParallaxPlane::ExtraProcess(eng::Vec3 cam_pos) { SpriteChange(cam_pos.x); }

void ParallaxPlane::SpriteChange(float x) {
  // Only a narrow band after each multiple counts: with an interval of 50, x at 100.005 draws a
  // new sprite and 100.5 doesn't.
  if (x > 0 && pictureChangeInterval > 0 && std::fmod(x, pictureChangeInterval) < 0.01f &&
      !Sprites.empty())
    ActiveSprite = eng::Random::Range(0, int(Sprites.size()));
}

void ParallaxPlane::OnTileWrapped() { ShowActiveSprite(LeftmostTile); }

void ParallaxPlane::ShowActiveSprite(int tile) {
  if (tile < 0 || tile >= int(TileRenderers.size()) || !TileRenderers[tile]) return;
  // With no sprites the tiles keep the picture they already have.
  if (ActiveSprite < 0 || ActiveSprite >= int(Sprites.size())) return;
  TileRenderers[tile]->sprite = Sprites[ActiveSprite];
}
