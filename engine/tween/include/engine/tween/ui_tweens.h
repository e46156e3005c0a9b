// Tweens of UI: an image's fill amount, a rectangle's anchored position (canvas units), a
// canvas group's alpha, and a graphic's or an outline's colour and alpha. Each targets the
// component, so it is dropped with it and killed by it.
#pragma once

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace eng {
class CanvasGroup;
class Graphic;
class Image;
class Outline;
class RectTransform;
}  // namespace eng

namespace eng::Tweens {

Tween Fill(Image& image, float amount, float seconds);

Tween AnchorPos(RectTransform& rect, Vec2 to, float seconds);
Tween AnchorPosX(RectTransform& rect, float x, float seconds);
Tween AnchorPosY(RectTransform& rect, float y, float seconds);

Tween Fade(CanvasGroup& group, float alpha, float seconds);

// Texts and images: `color`, or its alpha alone (red, green and blue keep their values).
Tween Tint(Graphic& graphic, Color to, float seconds);
Tween Fade(Graphic& graphic, float alpha, float seconds);
Tween Tint(Outline& outline, Color to, float seconds);
Tween Fade(Outline& outline, float alpha, float seconds);

}  // namespace eng::Tweens
