// A canvas of 100 elements with unchanged texts redraws without a heap allocation: images of
// each type, texts with outlines and tags, buttons, a toggle, a masked scroll list in a
// fitted column, canvas groups, and a finger held down on a button.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/outline.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "support/alloc_counter.h"
#include "ui_fixture.h"

namespace {

using UiAllocations = test::UiTest;

TEST_F(UiAllocations, ACanvasOf100ElementsRedrawsWithoutAllocating) {
  auto* sprite = Solid("white", 12, 12, "#ffffff");
  int elements = 0;
  // A row of 24 buttons with labels.
  auto* row = Node("row", root(), {0, 45}, {160, 20});
  auto* group = row->gameObject()->AddComponent<eng::HorizontalLayoutGroup>();
  group->spacing = 1;
  for (int i = 0; i < 24; ++i, elements += 2) {
    auto* img = Box("button", &row->transform(), {}, {6, 20}, {0.5f, 0.7f, 1, 1});
    img->sprite = sprite;
    img->gameObject()->AddComponent<eng::Button>();
    auto* label = Node("label", &img->transform())->gameObject()->AddComponent<eng::Text>();
    label->rectTransform()->Stretch();
    label->text = std::to_string(i);
    label->fontSize = 8;
  }
  // A masked, scrolling column of 30 rows, each an image and a text.
  auto* view = Box("view", root(), {-40, -15}, {80, 80});
  view->gameObject()->AddComponent<eng::Mask>();
  auto* scroll = view->gameObject()->AddComponent<eng::ScrollRect>();
  auto* content = Node("content", &view->transform());
  content->SetAnchors({0, 1}, {1, 1});
  content->set_pivot({0.5f, 1});
  content->gameObject()->AddComponent<eng::VerticalLayoutGroup>()->childForceExpandHeight = false;
  content->gameObject()->AddComponent<eng::ContentSizeFitter>()->verticalFit =
      eng::FitMode::PreferredSize;
  scroll->content = content;
  elements += 3;
  for (int i = 0; i < 15; ++i, elements += 2) {
    auto* item = Box("row", &content->transform(), {}, {80, 12}, {1, 1, 1, 0.5f});
    item->type = i % 2 ? eng::ImageType::Sliced : eng::ImageType::Simple;
    item->sprite = sprite;
    item->border = {3, 3, 3, 3};
    auto* t = Node("text", &item->transform())->gameObject()->AddComponent<eng::Text>();
    t->rectTransform()->Stretch();
    t->text = "<b>Row</b> <color=red>" + std::to_string(i) + "</color> مرحبا";
    t->fontSize = 9;
    t->gameObject()->AddComponent<eng::Outline>();
  }
  // A faded panel of filled gauges and a toggle.
  auto* panel = Box("panel", root(), {40, -15}, {70, 80}, {0.2f, 0.2f, 0.2f, 1});
  panel->gameObject()->AddComponent<eng::CanvasGroup>()->alpha = 0.8f;
  ++elements;
  for (int i = 0; i < 18; ++i, ++elements) {
    auto* g = Box("gauge", &panel->transform(), {float(i % 6) * 11 - 28, float(i / 6) * 20 - 25},
                  {10, 10}, {1, 0.8f, 0.2f, 1});
    g->type = eng::ImageType::Filled;
    g->fillMethod = eng::FillMethod(i % 5);
    g->fillAmount = 0.3f + 0.04f * float(i);
  }
  auto* toggle_box = Box("toggle", &panel->transform(), {0, 30}, {12, 12});
  auto* check = Box("check", &toggle_box->transform(), {0, 0}, {8, 8}, {0, 1, 0, 1});
  toggle_box->gameObject()->AddComponent<eng::Toggle>()->graphic = check;
  elements += 2;
  ASSERT_GE(elements, 100);

  eng::Input::PushDown(1, 3, float(kHeight) - 104);  // held on the first button
  long start = test::HeapAllocations();
  Frames(30);  // warm up: layout, shaping, glyphs and buffers reach their size
  long before = test::HeapAllocations();
  EXPECT_GT(before, start);  // the counter sees the first frames' work
  Frames(100);
  EXPECT_EQ(test::HeapAllocations() - before, 0);
  EXPECT_TRUE(events->IsPointerOverGameObject(1));
}

}  // namespace
