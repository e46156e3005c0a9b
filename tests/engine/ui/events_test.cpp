// Pointer events from the engine's touches: down, up, click, enter and exit, drags with
// their threshold, the way up the hierarchy, and who gets the touch: raycast targets,
// canvas groups, masks, sibling and sorting order, and the event system's own state.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/mask.h"
#include "engine/ui/selectable.h"
#include "ui_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every pointer event but the drags.
class Recorder : public eng::Component,
                 public eng::IPointerEnterHandler,
                 public eng::IPointerExitHandler,
                 public eng::IPointerDownHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerClickHandler {
 public:
  // Holds the events in order of arrival, and is public so a test can clear it between touches.
  std::vector<std::string> log;
  void OnPointerEnter(eng::PointerEventData&) override { log.push_back("enter"); }
  void OnPointerExit(eng::PointerEventData&) override { log.push_back("exit"); }
  void OnPointerDown(eng::PointerEventData&) override { log.push_back("down"); }
  void OnPointerUp(eng::PointerEventData&) override { log.push_back("up"); }
  void OnPointerClick(eng::PointerEventData&) override { log.push_back("click"); }
};

// And the drags too.
class DragRecorder : public Recorder,
                     public eng::IBeginDragHandler,
                     public eng::IDragHandler,
                     public eng::IEndDragHandler,
                     public eng::IDropHandler {
 public:
  void OnBeginDrag(eng::PointerEventData&) override { log.push_back("begin"); }
  // Kept apart from the log, so the number of moves in a drag doesn't change the sequence a test
  // expects there.
  void OnDrag(eng::PointerEventData& e) override { drags.push_back(e.delta); }
  void OnEndDrag(eng::PointerEventData&) override { log.push_back("end"); }
  void OnDrop(eng::PointerEventData&) override { log.push_back("drop"); }
  std::vector<eng::Vec2> drags;
};

// Takes only clicks, so presses go to it through the click handler.
class Clicks : public eng::Component, public eng::IPointerClickHandler {
 public:
  int count = 0;
  void OnPointerClick(eng::PointerEventData&) override { ++count; }
};

class EventsTest : public test::UiTest {
 protected:
  // The root's centre lies at (80, 60) on the screen, so the default size placed at {0, 0} covers
  // x 60..100 and y 40..80: a touch at (80, 60) hits it and one at (150, 60) misses.
  Recorder* Target(const char* name, eng::Transform* parent, eng::Vec2 at,
                   eng::Vec2 size = {40, 40}) {
    return Box(name, parent, at, size)->gameObject()->AddComponent<Recorder>();
  }
};

// A finger hovers over nothing before it lands or after it lifts, so enter comes with the press
// and exit follows the release. A whole tap therefore logs five entries, the number later tests
// check by size alone.
TEST_F(EventsTest, ATapEntersGoesDownUpClicksAndLeaves) {
  auto* r = Target("button", root(), {0, 0});
  Tap(80, 60);
  EXPECT_THAT(r->log, ElementsAre("enter", "down", "up", "click", "exit"));
}

// The up goes to the object that took the press even when the finger has left it; only the click
// depends on where the release falls.
TEST_F(EventsTest, AClickNeedsTheReleaseOverThePressedObject) {
  auto* r = Target("button", root(), {0, 0});
  Down(80, 60);
  MoveTo(150, 60);  // off it
  Up(150, 60);
  EXPECT_THAT(r->log, ElementsAre("enter", "down", "exit", "up"));

  r->log.clear();
  Down(80, 60);
  MoveTo(150, 60);
  // The finger went 70 pixels away, far past the drag threshold, yet the click survives because
  // this recorder has no drag handlers. Compare the next test, where a drag takes the click away.
  MoveTo(82, 60);  // and back on: still a click
  Up(82, 60);
  EXPECT_THAT(r->log, ElementsAre("enter", "down", "exit", "enter", "up", "click", "exit"));
}

// The knob covers x 40..120 and y 20..100, so the release at (110, 62) is still over it. The
// missing click is thus due to the drag and not to leaving the object, and the drop lands on the
// dragged object itself, between up and end.
TEST_F(EventsTest, ADragStartsPastTheThresholdAndIsNoClick) {
  auto* r = Box("knob", root(), {0, 0}, {80, 80})->gameObject()->AddComponent<DragRecorder>();
  Down(80, 60);
  MoveTo(85, 60);  // 5 pixels: below the threshold of 10
  EXPECT_THAT(r->log, ElementsAre("enter", "down"));
  // Now 20 pixels from the press, so this one move both begins the drag and sends the first
  // OnDrag.
  MoveTo(100, 60);
  MoveTo(110, 62);
  Up(110, 62);
  EXPECT_THAT(r->log, ElementsAre("enter", "down", "begin", "up", "drop", "end", "exit"));
  EXPECT_EQ(r->drags.size(), 2u);
  // The delta runs from the previous move, (110, 62) less (100, 60), and not from the press, which
  // would give {30, 2}.
  EXPECT_EQ(r->drags.back(), (eng::Vec2{10, 2}));
}

// The icon covers x 70..90 inside the panel, so it is what the touch hits. With no handler there,
// the search climbs to the parent and finds the click handler.
TEST_F(EventsTest, EventsGoUpToTheFirstObjectThatHandlesThem) {
  auto* panel = Box("panel", root(), {0, 0}, {100, 100});
  auto* clicks = panel->gameObject()->AddComponent<Clicks>();
  auto* child = Box("icon", &panel->transform(), {0, 0}, {20, 20});
  (void)child;
  Tap(80, 60);  // on the icon, which has no handler
  EXPECT_EQ(clicks->count, 1);
}

TEST_F(EventsTest, OnlyRaycastTargetsInBlockingGroupsTakeTouches) {
  auto* below = Target("below", root(), {0, 0});
  auto* above = Box("above", root(), {0, 0}, {40, 40});
  // The later sibling lies on top, so the touch reaches the lower box only if this one is left out
  // of the raycast.
  above->raycastTarget = false;
  Tap(80, 60);
  EXPECT_THAT(below->log, ElementsAre("enter", "down", "up", "click", "exit"));

  below->log.clear();
  above->raycastTarget = true;
  auto* group = above->gameObject()->AddComponent<eng::CanvasGroup>();
  group->blocksRaycasts = false;  // seen through
  Tap(80, 60);
  EXPECT_EQ(below->log.size(), 5u);

  below->log.clear();
  group->blocksRaycasts = true;
  group->interactable = false;  // takes the touch and sends it nowhere
  // Added before the tap so that the second empty log means something: the upper box now has
  // handlers, and it is the group that keeps events from them.
  auto* above_recorder = above->gameObject()->AddComponent<Recorder>();
  Tap(80, 60);
  EXPECT_THAT(below->log, IsEmpty());
  EXPECT_THAT(above_recorder->log, IsEmpty());
}

// The targets share one rectangle throughout, so only their order decides. Within a canvas the
// later sibling wins; between canvases the higher sortingOrder does, and a change to it counts
// from the next tap.
TEST_F(EventsTest, TheLastSiblingAndTheHighestSortingOrderGetTheTouch) {
  auto* first = Target("first", root(), {0, 0});
  auto* second = Target("second", root(), {0, 0});
  Tap(80, 60);
  EXPECT_THAT(first->log, IsEmpty());
  EXPECT_EQ(second->log.size(), 5u);

  eng::Canvas* top = MakeCanvas("top", 5);
  auto* over = Target("over", &top->transform(), {0, 0});
  second->log.clear();
  Tap(80, 60);
  EXPECT_EQ(over->log.size(), 5u);
  EXPECT_THAT(second->log, IsEmpty());

  over->log.clear();
  top->sortingOrder = -1;  // now beneath the first canvas
  Tap(80, 60);
  EXPECT_THAT(over->log, IsEmpty());
  EXPECT_EQ(second->log.size(), 5u);

  // A canvas without a raycaster takes no touches at all.
  second->log.clear();
  // Back in front, so that the missing raycaster is the only reason the touch falls through to the
  // canvas below.
  top->sortingOrder = 5;
  eng::DestroyImmediate(top->gameObject()->GetComponent<eng::GraphicRaycaster>());
  Tap(80, 60);
  EXPECT_EQ(second->log.size(), 5u);
}

TEST_F(EventsTest, AMaskHidesWhatLiesOutsideItFromTouches) {
  auto* view = Box("view", root(), {0, 0}, {40, 40});  // x 60..100
  view->gameObject()->AddComponent<eng::Mask>();
  // Spans x 10..150 and y 50..70, so both taps hit the child's own rectangle and only the mask
  // tells them apart.
  auto* wide = Target("wide", &view->transform(), {0, 0}, {140, 20});
  Tap(110, 60);  // on the child, outside the mask
  EXPECT_THAT(wide->log, IsEmpty());
  Tap(90, 60);
  EXPECT_EQ(wide->log.size(), 5u);
}

TEST_F(EventsTest, ADisabledEventSystemSendsNothing) {
  auto* r = Target("button", root(), {0, 0});
  events->set_enabled(false);
  Tap(80, 60);
  EXPECT_THAT(r->log, IsEmpty());
  events->set_enabled(true);
  Tap(80, 60);
  EXPECT_EQ(r->log.size(), 5u);
  EXPECT_EQ(eng::EventSystem::current(), events);
  // Switched off while a finger is down: the press ends there, without a click.
  r->log.clear();
  Down(80, 60);
  events->set_enabled(false);
  // This release adds nothing: the log holds a single up, and no click even though the finger is
  // still over the button.
  Up(80, 60);
  EXPECT_THAT(r->log, ElementsAre("enter", "down", "up", "exit"));
}

TEST_F(EventsTest, APressSelectsAControlAndAPressElsewhereDeselectsIt) {
  auto* box = Box("control", root(), {0, 0}, {40, 40});
  auto* control = box->gameObject()->AddComponent<eng::Selectable>();
  Tap(80, 60);
  EXPECT_EQ(events->currentSelectedGameObject(), box->gameObject());
  EXPECT_EQ(control->currentSelectionState(), eng::SelectionState::Selected);
  // Nothing lies at (5, 5), and a press on empty space clears the selection too.
  Tap(5, 5);
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  EXPECT_EQ(control->currentSelectionState(), eng::SelectionState::Normal);
}

// The boxes cover x 25..55 and x 105..135. Both presses are queued before one frame runs, so the
// system has to keep a separate press for each finger id, and each object gets its own full set of
// five events.
TEST_F(EventsTest, TwoFingersPressTwoObjects) {
  auto* left = Target("left", root(), {-40, 0}, {30, 30});
  auto* right = Target("right", root(), {40, 0}, {30, 30});
  eng::Input::PushDown(1, 40, 60);
  eng::Input::PushDown(2, 120, 60);
  Frames(1);
  eng::Input::PushUp(1, 40, 60);
  eng::Input::PushUp(2, 120, 60);
  Frames(1);
  EXPECT_EQ(left->log.size(), 5u);
  EXPECT_EQ(right->log.size(), 5u);
}

}  // namespace
