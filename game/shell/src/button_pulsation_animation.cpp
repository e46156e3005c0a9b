#include "game/shell/button_pulsation_animation.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

void ButtonPulsationAnimation::OnEnable() {
  _animSequence = eng::Tweens::NewSequence();
  _animSequence.Append(eng::Tweens::Scale(transform(), _targetScale, _durationPulsation)
                           .SetLoops(6, eng::LoopType::Yoyo))
      .AppendInterval(_durationDelay)
      .SetLoops(-1)
      .SetUpdate(eng::TweenClock::Unscaled);
}

void ButtonPulsationAnimation::OnDisable() {
  _animSequence.Kill();
}
