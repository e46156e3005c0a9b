// Scroll views: dragging, inertia, elastic and clamped ends, the normalised position, the
// drag events, and buttons inside a list.
#include "engine/ui/scroll_rect.h"

#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "engine/ui/mask.h"
#include "ui_fixture.h"

namespace {

class ScrollTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    if (HasFatalFailure()) return;
    auto* view = Box("view", root(), {0, 0}, {100, 100});  // x 30..130, y 10..110
    view->gameObject()->AddComponent<eng::Mask>();
    scroll = view->gameObject()->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    content = Node("content", &view->transform());
    content->SetAnchors({0, 1}, {1, 1});
    content->set_pivot({0.5f, 1});
    content->set_sizeDelta({0, 400});
    content->set_anchoredPosition({0, 0});
    scroll->content = content;
    scroll->onBeginDrag.Add([this](const eng::PointerEventData&) { ++begins; });
    scroll->onEndDrag.Add([this](const eng::PointerEventData&) { ++ends; });
  }
  float y() const { return content->anchoredPosition().y; }
  // A fling: 60 pixels up in three frames, let go at once.
  void Fling() {
    Down(80, 30);
    for (float at : {45.f, 60.f, 75.f, 90.f}) MoveTo(80, at);
    Up(80, 90);
  }

  eng::ScrollRect* scroll = nullptr;
  eng::RectTransform* content = nullptr;
  int begins = 0, ends = 0;
};

TEST_F(ScrollTest, TheContentFollowsTheFingerAlongItsAxesOnly) {
  Down(80, 40);
  MoveTo(80, 55);  // past the threshold: the drag starts here
  MoveTo(95, 75);
  EXPECT_FLOAT_EQ(y(), 20);
  EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0);  // not horizontal
  Up(95, 75);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
}

TEST_F(ScrollTest, AFlingGlidesOnAndSlowsDown) {
  Fling();
  float released = y();
  float speed = scroll->velocity().y;
  EXPECT_GT(speed, 100);
  Frames(5);
  EXPECT_GT(y(), released);
  EXPECT_LT(scroll->velocity().y, speed);
  Frames(300);
  EXPECT_EQ(scroll->velocity().y, 0);

  scroll->inertia = false;
  scroll->set_verticalNormalizedPosition(1);
  Fling();
  float stopped = y();
  Frames(10);
  EXPECT_FLOAT_EQ(y(), stopped);
}

TEST_F(ScrollTest, PastTheEndItStretchesAndSpringsBack) {
  Down(80, 100);
  MoveTo(80, 85);
  MoveTo(80, 45);  // 40 pixels down, past the top end
  EXPECT_LT(y(), 0);
  EXPECT_GT(y(), -40);  // less than the finger went
  Up(80, 45);
  Frames(50);  // a second of real time
  EXPECT_NEAR(y(), 0, 0.5f);

  scroll->movementType = eng::MovementType::Clamped;
  Down(80, 100);
  MoveTo(80, 85);
  MoveTo(80, 45);
  EXPECT_NEAR(y(), 0, 1e-3f);
  Up(80, 45);
}

TEST_F(ScrollTest, TheNormalisedPositionRunsFromTheBottomEndToTheTop) {
  Frames(1);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // at the top
  scroll->set_verticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(y(), 300);
  scroll->set_normalizedPosition({0, 0.5f});
  EXPECT_FLOAT_EQ(y(), 150);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
  // Content shorter than the view has nowhere to go.
  content->set_sizeDelta({0, 50});
  content->set_anchoredPosition({0, 0});
  scroll->set_verticalNormalizedPosition(0.3f);
  EXPECT_FLOAT_EQ(y(), 0);
}

TEST_F(ScrollTest, AButtonInTheListClicksOnATapButNotOnADrag) {
  auto* item = Box("item", &content->transform(), {0, -50}, {80, 40});
  item->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  auto* button = item->gameObject()->AddComponent<eng::Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Tap(80, 60);
  EXPECT_EQ(clicks, 1);
  Down(80, 60);
  MoveTo(80, 75);
  MoveTo(80, 80);
  EXPECT_NE(button->currentSelectionState(), eng::SelectionState::Pressed);
  Up(80, 80);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(begins, 1);
}

}  // namespace
