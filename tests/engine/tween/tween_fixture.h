// A headless engine whose frames last 1/8 s, so tween times add up exactly, and a float to
// tween.
#pragma once

#include "engine/tween/tweens.h"
#include "support/engine_fixture.h"

namespace test {

class TweenTest : public EngineTest {
 protected:
  void Configure(eng::EngineOptions& o) override { o.fixed_dt = 0.125; }

  // A tween of `value`, Linear unless told otherwise.
  eng::Tween Value(float end, float seconds) {
    return eng::Tweens::To<float>([this] { return value; }, [this](float v) { value = v; }, end,
                                  seconds)
        .SetEase(eng::Ease::Linear);
  }

  float value = 0;
};

}  // namespace test
