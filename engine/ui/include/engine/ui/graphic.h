// The base of what a canvas draws: a colour, whether touches may hit it, and the tint that
// controls cross-fade over it (a second colour on top of `color`, so that a control's look
// and a tween of its colour do not fight).
#pragma once

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/geometry.h"
#include "engine/ui/ui_behaviour.h"

namespace eng {

class Canvas;
class SpriteBatch;

// What a graphic draws with.
struct UiDrawContext {
  SpriteBatch& batch;
  Transform::Matrix view;  // canvas world space to drawing pixels (y down)
  float alpha = 1;         // of the canvas groups above
  float pixelScale = 1;    // drawing pixels per canvas unit
};

class Graphic : public UiBehaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // Fades the tint to `target` over `seconds` (of real time unless `ignoreTimeScale` is
  // false); `useAlpha` false keeps the tint's alpha.
  void CrossFadeColor(Color target, float seconds, bool ignoreTimeScale = true,
                      bool useAlpha = true);
  void CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale = true);
  Color tint() const;
  // color × tint × `alpha`.
  Color DrawColor(float alpha) const;

  // The canvas this graphic is drawn on (its root canvas).
  Canvas* canvas() const;

  // Makes ready what Draw reads, every frame before drawing, drawn or not; Draw then changes
  // nothing. `pixel_scale` is the canvas's drawing pixels per canvas unit.
  virtual void PrepareDraw(float pixel_scale) { (void)pixel_scale; }
  virtual void Draw(UiDrawContext& context) = 0;
  // Layout sizes of the content in canvas units (axis 0 width, 1 height); -1 has none.
  virtual float PreferredSize(int axis, float pixel_scale) {
    (void)axis, (void)pixel_scale;
    return -1;
  }
  // Changes whenever the content's layout sizes may have changed.
  virtual uint64_t LayoutInputKey() const { return 0; }

 protected:
  Graphic() = default;

 private:
  Color tint_from_ = Color::White(), tint_to_ = Color::White();
  float fade_start_ = 0, fade_seconds_ = 0;
  bool fade_unscaled_ = true;
};

}  // namespace eng
