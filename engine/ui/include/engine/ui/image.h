// A sprite in a rectangle: stretched over it (simple), nine-sliced with fixed borders
// (sliced), or cut by a fill amount along an axis or around a centre (filled). Without a
// sprite it is a plain rectangle of its colour; a missing file's sprite is the placeholder.
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// fillOrigin per fill method.
enum class OriginHorizontal { Left, Right };
enum class OriginVertical { Bottom, Top };
enum class Origin90 { BottomLeft, TopLeft, TopRight, BottomRight };
enum class Origin180 { Bottom, Left, Top, Right };
enum class Origin360 { Bottom, Right, Top, Left };

// Nine-slice borders in the sprite's own pixels.
struct SliceBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SliceBorder&) const = default;
};

class Image final : public Graphic {
 public:
  const Sprite* sprite = nullptr;
  // Shown instead of `sprite` while set (controls swap their looks through it).
  const Sprite* overrideSprite = nullptr;
  ImageType type = ImageType::Simple;
  // Simple and filled: keep the sprite's proportions inside the rectangle.
  bool preserveAspect = false;

  SliceBorder border;
  bool fillCenter = true;
  float pixelsPerUnitMultiplier = 1;  // sliced: larger makes the borders thinner

  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;    // one of the Origin* enumerations of the fill method
  float fillAmount = 1;  // 0..1
  bool fillClockwise = true;

  const Sprite* activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  // The sprite's size in canvas units (100 sprite pixels per unit count as 100 units).
  Vec2 nativeSize() const;
  // Sizes the rectangle to the sprite's native size.
  void SetNativeSize();

  void Draw(UiDrawContext& context) override;
  float PreferredSize(int axis, float pixel_scale) override;
  uint64_t LayoutInputKey() const override;
};

}  // namespace eng
