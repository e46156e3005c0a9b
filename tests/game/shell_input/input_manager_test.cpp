/*
 * Drives InputManager with simulated touches and checks which targets receive which phases. A test
 * pushes touch events in world coordinates, the fixture turns them into pixels, and running a
 * frame makes Driver call Process, which passes the touch on to focused targets and to targets
 * found by the hit test. Recorder writes down each call it accepts as a letter, so a whole
 * exchange reads as a string such as "DMU". Events have no effect on a target until a frame has
 * run.
 */
#include "game/shell/input_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "game/shell/input_base.h"
#include "support/engine_fixture.h"

namespace {

struct Call {
  char kind;  // D(own) U(p) M(ove) X(exit)
  eng::Vec2 point;
};

// A target that follows the focus protocol of the game's buttons and records what reaches it.
class Recorder : public InputBase {
 public:
  // With this off the target never joins the focus list, so it can be reached through the hit test
  // alone.
  bool claims_focus = true;
  // The answer given to the manager: true ends the query at this target, false lets the target
  // underneath have the touch too.
  bool handles = true;
  std::vector<Call> calls;

  std::string Kinds() const {
    std::string s;
    for (const Call& c : calls) s += c.kind;
    return s;
  }

  bool OnTouchDown(eng::Vec2 p) override {
    calls.push_back({'D', p});
    if (claims_focus) {
      // Flag and list entry are set together and, in OnTouchUp, cleared together. The flag is what
      // lets a later lift be recorded.
      focus = true;
      InputManager::Instance()->SetFocus(this);
    }
    return handles;
  }
  bool OnTouchUp(eng::Vec2 p) override {
    // A lift without focus is answered but not recorded. A second delivery of the same lift, or a
    // lift on a target that never claimed focus, thus adds no 'U' to the string.
    if (!focus) return true;
    focus = false;
    InputManager::Instance()->RemoveFocus(this);
    calls.push_back({'U', p});
    return handles;
  }
  bool OnTouchMove(eng::Vec2 p) override {
    calls.push_back({'M', p});
    return handles;
  }
  bool OnTouchExit(eng::Vec2 p) override {
    calls.push_back({'X', p});
    focus = false;
    return handles;
  }
};

// Stands in for the game manager's frame step.
class Driver : public eng::Component {
 protected:
  // Process runs once per frame, so the number of frames a test runs is also the number of times a
  // held touch is handled.
  void Update() override { InputManager::Instance()->Process(); }
};

class InputManagerTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->set_tag("MainCamera");
    camera = cam->AddComponent<eng::Camera>();
    eng::GameObject* root = eng::GameObject::Create("Input");
    manager = root->AddComponent<InputManager>();
    // Init comes before the Driver is added, since the Driver's Update reaches the manager through
    // Instance().
    manager->Init();
    root->AddComponent<Driver>();
  }

  // A unit box target centred at (x, y); a smaller z is on top.
  Recorder* Target(float x, float y, float z = 0) {
    eng::GameObject* go = eng::GameObject::Create("Target");
    go->transform().SetPosition({x, y, z});
    go->AddComponent<eng::BoxCollider2D>();
    return go->AddComponent<Recorder>();
  }

  // Engine touch events take pixels from the top left.
  eng::Vec2 Pixels(float x, float y) const {
    eng::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
    // Screen points count y from the bottom, so it is flipped: on a screen 600 pixels high, a
    // point 200 from the bottom is pushed as 400.
    return {s.x, static_cast<float>(eng::Screen::height()) - s.y};
  }
  void Down(int finger, float x, float y) {
    eng::Vec2 p = Pixels(x, y);
    eng::Input::PushDown(finger, p.x, p.y);
  }
  void Move(int finger, float x, float y) {
    eng::Vec2 p = Pixels(x, y);
    eng::Input::PushMove(finger, p.x, p.y);
  }
  void Up(int finger, float x, float y) {
    eng::Vec2 p = Pixels(x, y);
    eng::Input::PushUp(finger, p.x, p.y);
  }

  // The tolerance is in world units and leaves room for the trip from world to pixels and back.
  static void ExpectNear(eng::Vec2 a, eng::Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.02f);
    EXPECT_NEAR(a.y, b.y, 0.02f);
  }

  eng::Camera* camera = nullptr;
  InputManager* manager = nullptr;
};

TEST_F(InputManagerTest, NoTouchDispatchesNothingAndLeavesDeltaZero) {
  Recorder* target = Target(0, 0);
  Frames(3);
  EXPECT_TRUE(target->calls.empty());
  EXPECT_EQ(manager->GetDeltaPosition(), eng::Vec2{});
  EXPECT_EQ(InputManager::Instance(), manager);
}

TEST_F(InputManagerTest, SlidingOffKeepsFocusUntilLift) {
  Recorder* target = Target(0, 0);
  Down(0, 0.1f, 0.1f);
  Frames(1);
  EXPECT_EQ(target->Kinds(), "D");
  EXPECT_TRUE(manager->HasFocusedObjects());
  ExpectNear(manager->GetDeltaPosition(), {});  // first frame of a touch

  Move(0, 3, 0.1f);  // well off the box
  Frames(1);
  // The delta is in world units: x went from 0.1 to 3, which is 2.9, while y stayed at 0.1.
  ExpectNear(manager->GetDeltaPosition(), {2.9f, 0});
  Frames(1);  // held still: still a move through focus
  EXPECT_EQ(target->Kinds(), "DMM");
  ExpectNear(target->calls[1].point, {3, 0.1f});

  // Ended arrives through focus and then through the hit test; the guard absorbs the second.
  Up(0, 3, 2);
  // The lift is at (3, 2), off the box, so the 'U' reaches the target through its focus, and with
  // the lifted position rather than the last move's.
  Frames(2);
  EXPECT_EQ(target->Kinds(), "DMMU");
  ExpectNear(target->calls.back().point, {3, 2});
  EXPECT_FALSE(target->IsFocused());
  EXPECT_FALSE(manager->HasFocusedObjects());
}

// Held and lifted on the target itself: focus delivers each phase, the hit test skips it.
TEST_F(InputManagerTest, FingerOnAFocusedTargetIsDeliveredOnce) {
  Recorder* target = Target(0, 0);
  Down(0, 0, 0);
  // The first frame gives 'D' through the hit test and the second gives a single 'M' through
  // focus. Had the hit test reached the target as well, the string would hold a second 'M'.
  Frames(2);
  Up(0, 0.2f, 0);
  Frames(2);
  EXPECT_EQ(target->Kinds(), "DMU");
}

TEST_F(InputManagerTest, TwoFingersHitTestOnlyTheSecond) {
  Recorder* first = Target(-3, 0);
  Recorder* second = Target(3, 0);
  Down(0, -3, 0);
  Down(1, 3, 0);
  Frames(1);
  // Both fingers land on a target in the same frame, yet the first target gets nothing: the last
  // finger in the list supplies the position.
  EXPECT_EQ(first->Kinds(), "");
  EXPECT_EQ(second->Kinds(), "D");
  ExpectNear(manager->GetTouchPosition(), {3, 0});

  // Focused targets follow the last finger in the list.
  Move(0, -4, 1);
  Move(1, 1, 2);
  Frames(1);
  ASSERT_EQ(second->Kinds(), "DM");
  // Had finger 0 been followed, the point would be (-4, 1).
  ExpectNear(second->calls[1].point, {1, 2});
}

TEST_F(InputManagerTest, HandledHitStopsTheQueryAndUnhandledPassesOn) {
  struct Case {
    bool cover_handles;
    const char* below;
  };
  for (Case c : {Case{true, ""}, Case{false, "D"}}) {
    Recorder* below = Target(0, 0, 1);
    Recorder* cover = Target(0, 0, 0);  // smaller z: on top
    // The cover stays out of the focus list, so its return value alone decides whether the lower
    // target sees the touch.
    cover->claims_focus = false;
    cover->handles = c.cover_handles;
    Down(0, 0, 0);
    Frames(1);
    EXPECT_EQ(cover->Kinds(), "D");
    EXPECT_EQ(below->Kinds(), c.below) << "cover handles " << c.cover_handles;
    Up(0, 0, 0);
    // The touch has to end before the targets go, so that the next row's Down begins a new touch
    // with no focus left over.
    Frames(1);
    eng::DestroyImmediate(below->gameObject());
    eng::DestroyImmediate(cover->gameObject());
    Frames(1);
  }
}

TEST_F(InputManagerTest, MaskLimitsTheQuery) {
  Recorder* target = Target(0, 0);
  // A mask of 0 selects no layer, so the hit test finds nothing even though the finger is on the
  // box.
  manager->touchInputMask = 0;
  Down(0, 0, 0);
  Frames(1);
  EXPECT_EQ(target->Kinds(), "");
}

TEST_F(InputManagerTest, LockedDeliversNothingAndReleaseClearsFocus) {
  Recorder* target = Target(0, 0);
  Down(0, 0, 0);
  Frames(1);
  manager->LockListener(true);
  EXPECT_TRUE(manager->IsListenerLocked());
  Move(0, 1, 1);
  Frames(1);
  Up(0, 1, 1);
  Frames(2);
  // Neither the move nor the lift got through. As the target never saw the lift, it never gave up
  // its focus, and the list is still occupied until Release empties it and lifts the lock.
  EXPECT_EQ(target->Kinds(), "D");
  EXPECT_TRUE(manager->HasFocusedObjects());

  manager->Release();
  EXPECT_FALSE(manager->IsListenerLocked());
  EXPECT_FALSE(manager->HasFocusedObjects());
}

TEST_F(InputManagerTest, FocusListKeepsDuplicatesAndRemovesFirst) {
  Recorder* a = Target(5, 5);
  Recorder* b = Target(6, 6);
  manager->SetFocus(a);
  manager->SetFocus(b);
  manager->SetFocus(a);
  EXPECT_TRUE(manager->RemoveFocus(a));
  EXPECT_TRUE(manager->RemoveFocus(a));
  // The list held a, b, a. Two removals take out both entries for a, the third finds none, and b
  // keeps the list occupied until ClearFocus.
  EXPECT_FALSE(manager->RemoveFocus(a));
  EXPECT_TRUE(manager->HasFocusedObjects());
  manager->ClearFocus();
  EXPECT_FALSE(manager->HasFocusedObjects());
}

TEST_F(InputManagerTest, DestroyedTargetLeavesTheFocusList) {
  Recorder* target = Target(0, 0);
  Down(0, 0, 0);
  Frames(1);
  // The target goes while the finger is still down and without a lift, so the list has to drop it
  // without the target's own RemoveFocus.
  eng::DestroyImmediate(target->gameObject());
  EXPECT_FALSE(manager->HasFocusedObjects());
  Move(0, 1, 0);
  Frames(1);  // no call on the destroyed target
}

}  // namespace
