/*
 * Scrolls a row of equal tiles endlessly. Init lays them out side by side, MoveBackground shifts
 * their group against the scroll, and RepositionBackground takes the leftmost tile, once it is out
 * of view, to the right end of the row. The Extra methods and OnBackChange are the points where a
 * plane adds its own behaviour.
 */
#include "game/world/paralax_plan_base.h"

void ParalaxPlanBase::Init(eng::Vec3 CamPos, float screen_h_width) {
  ScreenHalfWidth = screen_h_width;
  ActiveBackground = 0;
  // Must come before the layout below, since ExtraInit may set the BackShift that spaces the
  // tiles.
  ExtraInit();
  if (eng::GameObject* group = BackgroundGroup.get()) {
    eng::Transform& t = group->transform();
    t.SetPosition({CamPos.x + Offset.x, CamPos.y + Offset.y, t.position().z});
  }
  for (int i = 0; i < int(BacksT.size()); ++i) {
    if (eng::GameObject* tile = BacksT[i].get())
      tile->transform().SetLocalPosition({BackShift * float(i), 0, 0});
    ExtraElementInit(i);
  }
}

void ParalaxPlanBase::MoveBackground(eng::Vec2 shift, eng::Vec3 CamPos, float max_paralax) {
  const float f = secondPlanParalax;
  if (eng::GameObject* group = BackgroundGroup.get()) {
    eng::Transform& t = group->transform();
    tmpV3 = t.position();
    if (shift.x > 0) tmpV3.x -= shift.x * f + Offset.x;
    // A reference factor of 0 would divide by zero; such a set of planes has no height play.
    const float height = max_paralax != 0 ? (1 - shift.y) * (1 - f / max_paralax) : 0;
    // A plane whose factor equals max_paralax gets no height play; one at a quarter of it gets
    // 0.75 of y_max_shift when shift.y is 0.
    tmpV3.y = CamPos.y + Offset.y + y_max_shift * height;
    t.SetPosition(tmpV3);
  }
  RepositionBackground(CamPos.x);
  ExtraProcess(CamPos);
}

void ParalaxPlanBase::RepositionBackground(float cam_pos) {
  const int count = int(BacksT.size());
  if (count == 0) return;
  const float scale = BackgroundGroup ? BackgroundGroup->transform().lossyScale().x : 1;
  // Half a tile beyond the screen's left edge: with the camera at 0, a half width of 8 and tiles
  // 10 apart at scale 1, a tile wraps once its x is below -13.
  LeftBound = cam_pos - ScreenHalfWidth - 0.5f * BackShift * scale;
  if (ActiveBackground < 0 || ActiveBackground >= count) ActiveBackground = 0;
  eng::GameObject* tile = BacksT[ActiveBackground].get();
  if (!tile || tile->transform().position().x >= LeftBound) return;
  eng::Vec3 p = tile->transform().localPosition();
  // Three tiles 10 apart stand at 0, 10 and 20, so the first moves to 30 and the row stays
  // unbroken.
  p.x += BackShift * float(count);
  tile->transform().SetLocalPosition(p);
  // Runs before ActiveBackground advances, so the hook still sees the tile that was just moved.
  OnBackChange();
  ActiveBackground = (ActiveBackground + 1) % count;
}
