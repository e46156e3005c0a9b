// A hidden software window with no canvas or event system of its own, and touches in screen
// pixels (origin bottom left), each followed by a frame.
#pragma once

#include "engine/core/input.h"
#include "engine/render/render_fixture.h"

namespace test {

class FrameworkUiTest : public RenderTest {
 protected:
  void Tap(float x, float y) {
    eng::Input::PushDown(1, x, float(kHeight) - y);
    Frames(1);
    eng::Input::PushUp(1, x, float(kHeight) - y);
    Frames(1);
  }
  void TapCentre() { Tap(kWidth / 2.f, kHeight / 2.f); }
};

}  // namespace test
