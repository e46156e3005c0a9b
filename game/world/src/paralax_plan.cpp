/*
 * Adds changing pictures to a scrolling plane: it measures the tile spacing at setup, picks a
 * random sprite at intervals of camera x and shows it on a tile when that tile wraps.
 */
#include "game/world/paralax_plan.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"

void ParalaxPlan::ExtraInit() {
  ActiveSprite = 0;
  GetBackShift();
}

void ParalaxPlan::GetBackShift() {
  if (BacksSR.empty() || !BacksSR[0]) return;
  const eng::SpriteRenderer& first = *BacksSR[0];
  const float scale = first.transform().lossyScale().x;
  if (scale == 0) return;
  // Bounds are in world units while tiles are placed in local ones, hence the division: a width of
  // 20 at scale 2 with an Overlap of -0.1 gives 9.9.
  BackShift = Overlap + first.bounds().size.x / scale;
}

void ParalaxPlan::ExtraElementInit(int i) { ShowActiveSprite(i); }

void ParalaxPlan::ExtraProcess(eng::Vec3 cam_pos) { SpriteChange(cam_pos.x); }

void ParalaxPlan::SpriteChange(float x) {
  if (x > 0 && backChangeInteval > 0 && std::fmod(x, backChangeInteval) < 0.01f && !Sprites.empty())
    ActiveSprite = eng::Random::Range(0, int(Sprites.size()));
}

void ParalaxPlan::OnBackChange() { ShowActiveSprite(ActiveBackground); }

void ParalaxPlan::ShowActiveSprite(int tile) {
  if (tile < 0 || tile >= int(BacksSR.size()) || !BacksSR[tile]) return;
  if (ActiveSprite < 0 || ActiveSprite >= int(Sprites.size())) return;
  BacksSR[tile]->sprite = Sprites[ActiveSprite];
}
