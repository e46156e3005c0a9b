/*
 * Makes a short row of tiles look endless. Init sets them side by side from the camera's reference
 * point, and each MoveBackground slides the group, checks the leftmost tile for a wrap and then
 * lets the derived plane do its own step. LeftmostTile runs round the list, so the tiles keep
 * their order without being sorted.
 */
#include "game/world/parallax_plane_base.h"

void ParallaxPlaneBase::Init(eng::Vec3 CamPos, float screen_half_width) {
  ScreenHalfWidth = screen_half_width;
  LeftmostTile = 0;
  // The derived plane sets TileSpacing here, and the loop below needs it to place the tiles.
  ExtraInit();
  if (eng::GameObject* group = BackgroundGroup.get()) {
    eng::Transform& t = group->transform();
    t.SetPosition({CamPos.x + Offset.x, CamPos.y + Offset.y, t.position().z});
  }
  for (int i = 0; i < int(Tiles.size()); ++i) {
    if (eng::GameObject* tile = Tiles[i].get())
      tile->transform().SetLocalPosition({TileSpacing * float(i), 0, 0});
    ExtraElementInit(i);
  }
}

void ParallaxPlaneBase::MoveBackground(eng::Vec2 shift, eng::Vec3 CamPos, float max_parallax) {
  const float f = parallaxFactor;
  if (eng::GameObject* group = BackgroundGroup.get()) {
    eng::Transform& t = group->transform();
    eng::Vec3 p = t.position();
    if (shift.x > 0) p.x -= shift.x * f + Offset.x;
    // A reference factor of 0 would divide by zero; such a set of planes has no height play.
    const float height = max_parallax != 0 ? (1 - shift.y) * (1 - f / max_parallax) : 0;
    // Height comes fresh from the camera on each call, so it can't build up as x does.
    p.y = CamPos.y + Offset.y + y_max_shift * height;
    t.SetPosition(p);
  }
  RepositionBackground(CamPos.x);
  ExtraProcess(CamPos);
}

void ParallaxPlaneBase::RepositionBackground(float cam_pos) {
  const int count = int(Tiles.size());
  if (count == 0) return;
  const float scale = BackgroundGroup ? BackgroundGroup->transform().lossyScale().x : 1;
  // Tile spacing is local, so the group's scale converts it: a spacing of 10 at scale 2 puts the
  // bound 10 units beyond the screen edge.
  LeftBound = cam_pos - ScreenHalfWidth - 0.5f * TileSpacing * scale;
  if (LeftmostTile < 0 || LeftmostTile >= count) LeftmostTile = 0;
  eng::GameObject* tile = Tiles[LeftmostTile].get();
  // At most one tile wraps per call; the next one is tested on the following call.
  if (!tile || tile->transform().position().x >= LeftBound) return;
  eng::Vec3 p = tile->transform().localPosition();
  // Moves the tile by the length of the whole row: with four tiles 8 apart, from 0 to 32, right
  // after the one at 24.
  p.x += TileSpacing * float(count);
  tile->transform().SetLocalPosition(p);
  // The hook reads LeftmostTile as the wrapped tile, so the index moves on only afterwards.
  OnTileWrapped();
  LeftmostTile = (LeftmostTile + 1) % count;
}
