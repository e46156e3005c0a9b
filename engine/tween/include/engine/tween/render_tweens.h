// Tweens of what draws: a sprite's colour and opacity, a scene light's colour and
// intensity, and the colour of a renderer's material. Each targets the component, so it is
// dropped with it and killed by it.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace eng {
class Light2D;
class Renderer;
class SpriteRenderer;
}  // namespace eng

namespace eng::Tweens {

Tween Tint(SpriteRenderer& sprite, Color to, float seconds);
// The alpha alone (0..1); red, green and blue keep whatever they have meanwhile.
Tween Fade(SpriteRenderer& sprite, float alpha, float seconds);

Tween Tint(Light2D& light, Color to, float seconds);
Tween Intensity(Light2D& light, float to, float seconds);

// The renderer's material at each step (a renderer without one is left alone). Materials
// are shared, so every renderer using it changes.
Tween TintMaterial(Renderer& renderer, Color to, float seconds);
Tween FadeMaterial(Renderer& renderer, float alpha, float seconds);

}  // namespace eng::Tweens
