/*
 * Builds tweens for the properties of UI components, each from a getter and setter passed to To.
 * The lambdas hold a plain pointer to the component, and SetTarget names that component as the
 * tween's target: Store::Advance drops a tween whose target is gone before moving it, and the bulk
 * calls find it by the same object. A new wrapper must therefore set its target as well.
 */
#include "engine/tween/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"

namespace eng::Tweens {
namespace {

template <class C>
Tween ColorOf(C* c, Color to, float seconds) {
  // Writes all four channels, alpha included, so it competes with a fade running on the same
  // component.
  return To<Color>([c] { return c->color; }, [c](Color v) { c->color = v; }, to, seconds)
      .SetTarget(c);
}

template <class C>
Tween AlphaOf(C* c, float alpha, float seconds) {
  // Changes alpha alone, so a colour set elsewhere meanwhile is kept.
  return To<float>([c] { return c->color.a; }, [c](float a) { c->color.a = a; }, alpha, seconds)
      .SetTarget(c);
}

}  // namespace

Tween Fill(Image& image, float amount, float seconds) {
  Image* i = &image;
  return To<float>([i] { return i->fillAmount; }, [i](float v) { i->fillAmount = v; }, amount,
                   seconds)
      .SetTarget(i);
}

Tween AnchorPos(RectTransform& rect, Vec2 to, float seconds) {
  RectTransform* r = &rect;
  return To<Vec2>([r] { return r->anchoredPosition(); },
                  [r](Vec2 p) { r->set_anchoredPosition(p); }, to, seconds)
      .SetTarget(r);
}

Tween AnchorPosX(RectTransform& rect, float x, float seconds) {
  RectTransform* r = &rect;
  return To<float>([r] { return r->anchoredPosition().x; },
                   [r](float v) {
                     // Reads y at each write, so an AnchorPosY tween or other code can move that
                     // axis at the same time.
                     r->set_anchoredPosition({v, r->anchoredPosition().y});
                   },
                   x, seconds)
      .SetTarget(r);
}

Tween AnchorPosY(RectTransform& rect, float y, float seconds) {
  RectTransform* r = &rect;
  return To<float>([r] { return r->anchoredPosition().y; },
                   [r](float v) {
                     r->set_anchoredPosition({r->anchoredPosition().x, v});
                   },
                   y, seconds)
      .SetTarget(r);
}

Tween Fade(CanvasGroup& group, float alpha, float seconds) {
  CanvasGroup* g = &group;
  // Animates the group's own alpha; the colours of the graphics under it are not written.
  return To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, alpha, seconds)
      .SetTarget(g);
}

Tween Tint(Graphic& graphic, Color to, float seconds) { return ColorOf(&graphic, to, seconds); }
Tween Fade(Graphic& graphic, float alpha, float seconds) {
  return AlphaOf(&graphic, alpha, seconds);
}

Tween Tint(Outline& outline, Color to, float seconds) {
  Outline* o = &outline;
  return To<Color>([o] { return o->effectColor; }, [o](Color c) { o->effectColor = c; }, to,
                   seconds)
      .SetTarget(o);
}

Tween Fade(Outline& outline, float alpha, float seconds) {
  Outline* o = &outline;
  return To<float>([o] { return o->effectColor.a; }, [o](float a) { o->effectColor.a = a; }, alpha,
                   seconds)
      .SetTarget(o);
}

}  // namespace eng::Tweens
