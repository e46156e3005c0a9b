// The immediate-mode overlay: drawn only while enabled, and driven by the engine's touches.
#include "engine/render/overlay.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/core/input.h"
#include "render_fixture.h"

namespace {

struct OverlayTest : test::RenderTest {
  void Configure(eng::EngineOptions& o) override {
    RenderTest::Configure(o);
    o.width = 320;
    o.height = 240;
  }
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(eng::Overlay::Init());
    eng::Overlay::AddWindow([this] {
      ImGui::SetNextWindowPos({10, 10});
      ImGui::SetNextWindowSize({200, 100});
      ImGui::Begin("Tools");
      if (ImGui::Button("Press", {120, 40})) ++presses;
      ImGui::End();
    });
  }
  int presses = 0;
};

TEST_F(OverlayTest, DrawsOnlyWhileEnabledAndTakesClicks) {
  AddCamera("Main Camera", {0, 0, 0, 1});
  Frames(2);
  EXPECT_THAT(PixelAt(60, 200), test::Rgb(0, 0, 0));  // off: nothing drawn
  eng::Overlay::SetEnabled(true);
  Frames(2);
  SDL_Color window_colour = PixelAt(190, 140);
  EXPECT_GT(int(window_colour.r) + window_colour.g + window_colour.b, 0);
  // A tap on the button (overlay coordinates run from the top left, like the script's).
  int x = 60, y = 60;
  eng::Input::PushDown(0, float(x), float(y));
  Frames(2);
  EXPECT_TRUE(eng::Overlay::wantsPointer());
  eng::Input::PushUp(0, float(x), float(y));
  Frames(3);
  EXPECT_EQ(presses, 1);
  eng::Overlay::SetEnabled(false);
  EXPECT_FALSE(eng::Overlay::wantsPointer());
}

}  // namespace
