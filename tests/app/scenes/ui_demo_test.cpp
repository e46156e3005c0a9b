// The demonstration canvas builds, draws on a 1280 x 720 screen and answers the mouse: its
// button counts clicks, its toggle switches, its list scrolls and its field takes typing.
// With FIELDSHOT_UI_DEMO_SHOT set, the last frame is written there as a PNG.
#include "app/ui_demo.h"

#include <SDL.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/camera.h"
#include "engine/ui/input_field.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_fixture.h"

namespace {

class UiDemoTest : public test::RenderTest {
 protected:
  static constexpr int kW = 1280, kH = 720;
  void Configure(eng::EngineOptions& o) override {
    RenderTest::Configure(o);
    o.width = kW;
    o.height = kH;
  }
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    if (const char* assets = std::getenv("FIELDSHOT_ASSETS")) eng::Paths::SetAssetsPath(assets);
    eng::Sprites::SetReferenceHeight(kH);
  }
  void Click(float x, float y) {
    eng::Input::PushDown(0, x, float(kH) - y);
    Frames(1);
    eng::Input::PushUp(0, x, float(kH) - y);
    Frames(1);
  }
  eng::Text* TextNamed(const char* path) {
    auto* go = eng::GameObject::Find(path);
    return go ? go->GetComponent<eng::Text>() : nullptr;
  }
};

TEST_F(UiDemoTest, BuildsDrawsAndAnswersClicks) {
  AddCamera("Main Camera", {0.62f, 0.85f, 1.f, 1});
  auto* scene_root = eng::GameObject::Create("Demo");
  app::BuildUiDemo(&scene_root->transform());
  Frames(3);

  // The play button sits 40 canvas units in from the controls panel's lower-left corner;
  // the canvas is 1280 / 1920 of the reference size here.
  float k = float(kW) / 1920.f;
  Click((40 + 40 + 102) * k, (40 + 40 + 100) * k);
  eng::Text* clicks = TextNamed("Demo/UI Demo/Controls/Clicks");
  ASSERT_NE(clicks, nullptr);
  EXPECT_EQ(clicks->text, "Clicks: 1");

  Click((40 + 260 + 30) * k, (40 + 120 + 30) * k);
  eng::Text* state = TextNamed("Demo/UI Demo/Controls/State");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->text, "Sound: off");

  // The list: a drag of 200 pixels up scrolls it.
  auto* list = eng::GameObject::Find("Demo/UI Demo/List/View")->GetComponent<eng::ScrollRect>();
  float before = list->content->anchoredPosition().y;
  eng::Input::PushDown(0, 953, float(kH) - 250);
  for (int y = 270; y <= 450; y += 20) {
    Frames(1);
    eng::Input::PushMove(0, 953, float(kH) - float(y));
  }
  Frames(1);
  eng::Input::PushUp(0, 953, float(kH) - 450);
  Frames(1);
  EXPECT_GT(list->content->anchoredPosition().y, before + 150 / k);

  // The name field: clicked, then typed into.
  Click(750 * k, 305 * k);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "Zoë 7");
  SDL_PushEvent(&e);
  Frames(60);  // a second: the list glides to rest, the gauge sweeps on
  auto* name = eng::GameObject::Find("Demo/UI Demo/Controls/Name")->GetComponent<eng::InputField>();
  EXPECT_EQ(name->text(), "Zoë 7");

  if (const char* shot = std::getenv("FIELDSHOT_UI_DEMO_SHOT")) {
    EXPECT_TRUE(window->CaptureNow(shot));
  }
  EXPECT_EQ(Logged(eng::log::Level::Error, ""), 0);
}

}  // namespace
