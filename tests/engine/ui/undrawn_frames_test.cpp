// Drawing changes nothing: a headless frame that is not drawn leaves the interface laid out
// and its texts shaped as a drawn one does.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace {

class UndrawnFrames : public test::UiTest {
 protected:
  void Configure(eng::EngineOptions& o) override {
    UiTest::Configure(o);
    o.draw_every_frame = drawing;
  }

  struct Seen {
    float pixel_scale;
    size_t lines;
    float width;
    eng::Rect rect;
    int64_t drawn;
  };

  // A text on a canvas at twice the scale, whose words and box change as frames go by.
  Seen Play() {
    canvas = MakeCanvas("Canvas");
    canvas->scaleFactor = 2;
    eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
    auto* rt = Node("label", root(), {}, {60, 30});
    auto* text = rt->gameObject()->AddComponent<eng::Text>();
    text->fontSize = 12;
    text->text = "Kick";
    Frames(2);
    text->text = "Kick the can off the board";
    rt->set_sizeDelta({70, 40});
    Frames(1);
    const eng::TextLayout& layout = text->layout();
    return {text->pixelScale(), layout.lines().size(), layout.preferredSize().x, rt->rect(),
            window->framesDrawn()};
  }

  bool drawing = false;
};

TEST_F(UndrawnFrames, LeaveTheSameLayoutAndTextsAsDrawnOnes) {
  NextRun();  // each run on a fresh screen, with only what Play makes
  Seen undrawn = Play();
  drawing = true;
  NextRun();
  Seen drawn = Play();
  EXPECT_EQ(undrawn.drawn, 0);
  EXPECT_EQ(drawn.drawn, 3);
  EXPECT_EQ(undrawn.pixel_scale, 2);
  EXPECT_EQ(undrawn.pixel_scale, drawn.pixel_scale);
  EXPECT_GT(drawn.lines, 1u);
  EXPECT_EQ(undrawn.lines, drawn.lines);
  EXPECT_EQ(undrawn.width, drawn.width);
  EXPECT_EQ(undrawn.rect, drawn.rect);
}

}  // namespace
