#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"

namespace eng {
namespace {
float Now(bool unscaled) { return unscaled ? Time::unscaledTime() : Time::time(); }
}  // namespace

Color Graphic::tint() const {
  if (fade_seconds_ <= 0) return tint_to_;
  float t = (Now(fade_unscaled_) - fade_start_) / fade_seconds_;
  return mathf::Lerp(tint_from_, tint_to_, t);
}

void Graphic::CrossFadeColor(Color target, float seconds, bool ignoreTimeScale, bool useAlpha) {
  Color now = tint();
  if (!useAlpha) target.a = now.a;
  tint_from_ = now;
  tint_to_ = target;
  fade_seconds_ = seconds > 0 ? seconds : 0;
  fade_unscaled_ = ignoreTimeScale;
  fade_start_ = Now(ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
  Color target = tint_to_;
  target.a = alpha;
  Color now = tint();
  tint_from_ = {target.r, target.g, target.b, now.a};
  tint_to_ = target;
  fade_seconds_ = seconds > 0 ? seconds : 0;
  fade_unscaled_ = ignoreTimeScale;
  fade_start_ = Now(ignoreTimeScale);
}

Color Graphic::DrawColor(float alpha) const {
  Color c = color * tint();
  c.a *= alpha;
  return c;
}

Canvas* Graphic::canvas() const {
  Canvas* found = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

}  // namespace eng
