// An unchanged text costs no heap allocation: not to update, not to draw.
#include <gtest/gtest.h>

#include "support/alloc_counter.h"
#include "text_fixture.h"

namespace {

class TextAllocation : public test::RenderTest {};

TEST_F(TextAllocation, DrawingUnchangedTextsAllocatesNothing) {
  const char* texts[] = {"Score: <b>120</b>", "مرحبا 42 Kick", "欢迎来到游戏",
                         "<color=orange>Coins</color> x3", "ยินดีต้อนรับ"};
  std::vector<eng::TextBlock> blocks(5);
  eng::TextDrawParams p;
  p.outline.color = {0, 0, 0, 1};
  for (size_t i = 0; i < blocks.size(); ++i) {
    blocks[i].SetText(texts[i]);
    blocks[i].SetSettings(test::Settings(200, 40, 18));
    blocks[i].Draw(renderer_, p);  // shapes, rasterises and builds once
  }
  auto frames = [&] {
    for (int frame = 0; frame < 10; ++frame) {
      Clear();
      for (size_t i = 0; i < blocks.size(); ++i) {
        blocks[i].SetText(texts[i]);  // the same text again is no change
        blocks[i].SetSettings(test::Settings(200, 40, 18));
        p.transform =
            eng::PlaceText({float(frame), float(i) * 40}, {0, 0}, {200, 40}, {1, 1}, float(frame));
        p.alpha = 0.5f + 0.05f * float(frame);
        blocks[i].Draw(renderer_, p);
      }
      SDL_RenderFlush(renderer_);  // as a frame's end does, which hands SDL's queue back
    }
  };
  frames();  // the renderer's own queue grows to its size
  long before = test::HeapAllocations();
  frames();
  EXPECT_EQ(test::HeapAllocations() - before, 0);
}

TEST_F(TextAllocation, RelayingOutAChangedTextOfTheSameLengthAllocatesNothing) {
  eng::TextLayout layout;
  layout.SetSettings(test::Settings(200, 40, 18));
  layout.SetText("Score 100");
  layout.Update();
  layout.SetText("Score 101");
  layout.Update();
  long before = test::HeapAllocations();
  for (int i = 0; i < 10; ++i) {
    char text[] = "Score 10x";
    text[8] = char('0' + i);
    layout.SetText(text);
    layout.Update();
  }
  EXPECT_EQ(test::HeapAllocations() - before, 0);
}

}  // namespace
