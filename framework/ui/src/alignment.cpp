/*
 * Places a transform at an edge or the centre of the camera's world rectangle, from Awake or from
 * Start depending on awakeApply. SetAlignment picks the modes and passes them with the offsets to
 * CalculatePosition, which replaces x and y and keeps z. CalculateOffsetForPosition works the
 * other way and turns a position into offsets for the given modes. GetRelativePosition uses it to
 * store the current place as fractions of the half-view.
 */
#include "framework/ui/alignment.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "framework/core/get_screen.h"

namespace Tesk {
namespace {
using H = Alignment::hAlignment;
using V = Alignment::vAlignment;

// A view of zero size yields 0 here instead of a division by zero.
float Ratio(float delta, float span) { return span == 0 ? 0 : delta / span; }
}  // namespace

void Alignment::Awake() {
  if (awakeApply) SetAlignment();
}

void Alignment::Start() {
  if (!awakeApply) SetAlignment();
}

void Alignment::SetAlignment() {
  eng::Camera* camera = GetScreen::FindCamera();
  if (!camera) return;
  // relative overrides both stored modes, so the offsets are then read as fractions and not as
  // world units.
  H h = relative ? H::centerRelative : hAlign;
  V v = relative ? V::centerRelative : vAlign;
  transform().SetPosition(
      CalculatePosition(transform().position(), *camera, h, v, xOffset, yOffset));
}

eng::Vec3 Alignment::CalculatePosition(eng::Vec3 current, const eng::Camera& mainCamera,
                                       hAlignment horizontal, vAlignment vertical, float xOffset,
                                       float yOffset) {
  eng::Vec3 c = mainCamera.transform().position();
  eng::Vec3 min = GetScreen::MinWorld(mainCamera), max = GetScreen::MaxWorld(mainCamera);
  eng::Vec3 p = current;
  switch (horizontal) {
    case H::left:
      p.x = min.x + xOffset;
      break;
    case H::center:
      p.x = c.x + xOffset;
      break;
    case H::right:
      p.x = max.x + xOffset;
      break;
    case H::centerRelative:
      // With the centre at 2, the right edge at 10 and xOffset 0.5, x becomes 2 + 8 * 0.5 = 6.
      p.x = c.x + std::fabs(max.x - c.x) * xOffset;
      break;
    case H::none:
      break;
  }
  switch (vertical) {
    case V::top:
      p.y = max.y + yOffset;
      break;
    case V::center:
      p.y = c.y + yOffset;
      break;
    case V::bottom:
      p.y = min.y + yOffset;
      break;
    case V::centerRelative:
      p.y = c.y + std::fabs(max.y - c.y) * yOffset;
      break;
    case V::none:
      break;
  }
  return p;
}

eng::Vec2 Alignment::CalculateOffsetForPosition(eng::Vec3 position, const eng::Camera& mainCamera,
                                                hAlignment horizontal, vAlignment vertical) {
  eng::Vec3 c = mainCamera.transform().position();
  eng::Vec3 min = GetScreen::MinWorld(mainCamera), max = GetScreen::MaxWorld(mainCamera);
  eng::Vec2 o;
  switch (horizontal) {
    case H::left:
      o.x = position.x - min.x;
      break;
    case H::center:
      o.x = position.x - c.x;
      break;
    case H::right:
      o.x = position.x - max.x;
      break;
    case H::centerRelative:
      // Reverses the example above: x 6 gives (6 - 2) / 8 = 0.5.
      o.x = Ratio(position.x - c.x, std::fabs(max.x - c.x));
      break;
    case H::none:
      break;
  }
  switch (vertical) {
    case V::top:
      o.y = position.y - max.y;
      break;
    case V::center:
      o.y = position.y - c.y;
      break;
    case V::bottom:
      o.y = position.y - min.y;
      break;
    case V::centerRelative:
      o.y = Ratio(position.y - c.y, std::fabs(max.y - c.y));
      break;
    case V::none:
      break;
  }
  return o;
}

void Alignment::GetRelativePosition() {
  eng::Camera* camera = GetScreen::FindCamera();
  if (!camera) return;
  eng::Vec2 o = CalculateOffsetForPosition(transform().position(), *camera, H::centerRelative,
                                           V::centerRelative);
  xOffset = o.x;
  yOffset = o.y;
  // The modes must change along with the offsets, because an edge mode would read these fractions
  // as world units.
  hAlign = H::centerRelative;
  vAlign = V::centerRelative;
}

}  // namespace Tesk
