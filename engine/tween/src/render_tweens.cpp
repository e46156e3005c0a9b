/*
 * Builds colour, alpha and intensity tweens for sprites, lights and renderer materials. Each
 * function wraps a raw pointer to the component in a getter and a setter, hands them to To and
 * names the component as the target. That target matters: playback checks it before it calls the
 * getter or the setter, so the pointer is not used once the component is gone.
 */
#include "engine/tween/render_tweens.h"

#include "engine/render/light2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"

namespace eng::Tweens {
namespace {

// White for a renderer without a material, so reading it never fails.
Color MaterialColor(const Renderer* r) { return r->material ? r->material->color : Color::White(); }

// Without a material the write is skipped and the tween still runs to its end. The material is
// looked up on each call, so one swapped in midway receives the remaining steps.
void SetMaterialColor(Renderer* r, Color c) {
  if (r->material) r->material->color = c;
}

}  // namespace

Tween Tint(SpriteRenderer& sprite, Color to, float seconds) {
  SpriteRenderer* s = &sprite;
  return To<Color>([s] { return s->color; }, [s](Color c) { s->color = c; }, to, seconds)
      .SetTarget(s);
}

Tween Fade(SpriteRenderer& sprite, float alpha, float seconds) {
  SpriteRenderer* s = &sprite;
  return To<float>([s] { return s->color.a; }, [s](float a) { s->color.a = a; }, alpha, seconds)
      .SetTarget(s);
}

Tween Tint(Light2D& light, Color to, float seconds) {
  Light2D* l = &light;
  return To<Color>([l] { return l->color; }, [l](Color c) { l->color = c; }, to, seconds)
      .SetTarget(l);
}

Tween Intensity(Light2D& light, float to, float seconds) {
  Light2D* l = &light;
  return To<float>([l] { return l->intensity; }, [l](float i) { l->intensity = i; }, to, seconds)
      .SetTarget(l);
}

Tween TintMaterial(Renderer& renderer, Color to, float seconds) {
  Renderer* r = &renderer;
  return To<Color>([r] { return MaterialColor(r); }, [r](Color c) { SetMaterialColor(r, c); }, to,
                   seconds)
      .SetTarget(r);
}

Tween FadeMaterial(Renderer& renderer, float alpha, float seconds) {
  Renderer* r = &renderer;
  return To<float>([r] { return MaterialColor(r).a; },
                   [r](float a) {
                     // The colour is read again on each step, so red, green and blue changed by
                     // other code during the fade are kept.
                     Color c = MaterialColor(r);
                     c.a = a;
                     SetMaterialColor(r, c);
                   },
                   alpha, seconds)
      .SetTarget(r);
}

}  // namespace eng::Tweens
