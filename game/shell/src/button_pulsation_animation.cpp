/*
 * Pulses the object's scale while it is enabled: six yoyo legs, which is three swells out and
 * back, then a pause, repeated in unscaled time until OnDisable.
 */
#include "game/shell/button_pulsation_animation.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

void ButtonPulsationAnimation::OnEnable() {
  sequence = eng::Tweens::NewSequence();
  sequence
      .Append(eng::Tweens::Scale(transform(), targetScale, pulseSeconds)
                  .SetLoops(6, eng::LoopType::Yoyo))
      .AppendInterval(pauseSeconds)
      .SetLoops(-1)
      .SetUpdate(eng::TweenClock::Unscaled);
}

void ButtonPulsationAnimation::OnDisable() { sequence.Kill(); }
