/*
 * Taps real UI objects to check the components that react to clicks: the general click handler,
 * the canvas blocker, the two pause buttons and the update button. Targets are built on the
 * service canvas, given the component under test and stepped a frame before the taps. The
 * blocker's handlers and the pause are static, so tests that touch them put them back at the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/pause_manager.h"
#include "framework/ui/canvas_blocker.h"
#include "framework/ui/pause_button.h"
#include "framework/ui/pause_toggle_button.h"
#include "framework/ui/pointer_click_handler.h"
#include "framework/ui/update_app_button.h"
#include "service_panels_fixture.h"

namespace {

using Tesk::PauseManager;

struct ClickBasesTest : test::ServicePanelsTest {
  // Every target sits in the same place, 200 x 100 at the origin of the canvas. The image gives a
  // touch something to hit, even where there is no button.
  eng::RectTransform* Target(const char* name) {
    eng::RectTransform* rt = Part(name, serviceCanvas(), {0, 0}, {200, 100});
    rt->gameObject()->AddComponent<eng::Image>();
    return rt;
  }
};

// A click goes through when the object has no selectable control or its control is
// interactable, its own flag and the canvas groups above it both counting.
TEST_F(ClickBasesTest, AClickGoesThroughOnlyToAnInteractableSelectable) {
  enum class Control { None, Interactable, NotInteractable, InALockedGroup };
  struct Case {
    const char* what;
    Control control;
    int clicks;
  };
  const Case cases[] = {
      {"no selectable", Control::None, 1},
      {"interactable button", Control::Interactable, 1},
      {"button switched off", Control::NotInteractable, 0},
      {"button in a group that is not interactable", Control::InALockedGroup, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::RectTransform* target = Target("Target");
    if (c.control != Control::None) {
      auto* button = target->gameObject()->AddComponent<eng::Button>();
      // In the locked group case the button's own flag stays on, so only the group can be what
      // stops the click.
      button->set_interactable(c.control != Control::NotInteractable);
      if (c.control == Control::InALockedGroup)
        target->gameObject()->AddComponent<eng::CanvasGroup>()->interactable = false;
    }
    auto* handler = target->gameObject()->AddComponent<Tesk::PointerClickHandler>();
    int clicks = 0;
    // Returns the handler itself, so registrations can be chained.
    EXPECT_EQ(handler->OnClick([&](eng::PointerEventData&) { ++clicks; }), handler);
    Frames(1);
    TapOn(target);
    EXPECT_EQ(clicks, c.clicks);
    // Removed at once, because the next round puts its target in the same place.
    eng::DestroyImmediate(target->gameObject());
  }
}

TEST_F(ClickBasesTest, ACanvasBlockerTellsItsLockAndItsClicks) {
  std::vector<bool> locks;
  int clicks = 0;
  // Kept in named variables because removal below takes the same handlers as registration.
  Tesk::CanvasBlocker::LockHandler on_lock = [&](bool locked) { locks.push_back(locked); };
  Tesk::CanvasBlocker::ClickHandler on_click = [&] { ++clicks; };
  // Registered before the blocker exists, so the lock it reports on being added is heard as well.
  Tesk::CanvasBlocker::AddOnCanvasLocked(on_lock);
  Tesk::CanvasBlocker::AddOnClick(on_click);
  eng::RectTransform* target = Target("Blocker");
  auto* blocker = target->gameObject()->AddComponent<Tesk::CanvasBlocker>();
  Frames(1);
  TapOn(target);
  blocker->set_enabled(false);
  TapOn(target);  // a disabled blocker takes no click
  EXPECT_EQ(locks, (std::vector<bool>{true, false}));
  EXPECT_EQ(clicks, 1);
  // The handlers refer to locals of this test, so leaving them registered would let a later
  // blocker call into dead variables.
  Tesk::CanvasBlocker::RemoveOnCanvasLocked(on_lock);
  Tesk::CanvasBlocker::RemoveOnClick(on_click);
}

TEST_F(ClickBasesTest, PauseButtonsDriveThePauseAndRunTheirAnimatorThroughIt) {
  eng::RectTransform* set_target = Target("Pause");
  // A corner pivot makes the recentring visible: half of 200 x 100 moves the anchored position
  // from (0, 0) to (100, 50).
  set_target->set_pivot({0, 0});
  set_target->gameObject()->AddComponent<eng::Button>();
  auto* animator = set_target->gameObject()->AddComponent<eng::Animator>();
  // Added after the animator, whose update mode it has already switched by the next check.
  // Unscaled time keeps the animation running while the game is paused.
  auto* pause = set_target->gameObject()->AddComponent<Tesk::PauseButton>();
  pause->pause = true;
  EXPECT_EQ(animator->updateMode, eng::AnimatorUpdateMode::UnscaledTime);
  // The pivot moved to the middle and the rectangle stayed where it was.
  EXPECT_EQ(set_target->pivot(), (eng::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(set_target->anchoredPosition(), (eng::Vec2{100, 50}));

  // Placed 200 lower so that the two buttons do not overlap and each tap reaches one of them.
  eng::RectTransform* toggle_target = Part("Toggle", serviceCanvas(), {0, -200}, {200, 100});
  toggle_target->gameObject()->AddComponent<eng::Image>();
  toggle_target->gameObject()->AddComponent<eng::Button>();
  toggle_target->gameObject()->AddComponent<Tesk::PauseToggleButton>();
  Frames(1);
  TapOn(set_target);
  EXPECT_TRUE(PauseManager::IsPaused());
  // A second tap leaves the pause on: this button sets the state given in its field, while the
  // other one flips it.
  TapOn(set_target);
  EXPECT_TRUE(PauseManager::IsPaused());
  TapOn(toggle_target);
  EXPECT_FALSE(PauseManager::IsPaused());
  TapOn(toggle_target);
  EXPECT_TRUE(PauseManager::IsPaused());
  // The pause is global and would otherwise carry over into the next test.
  PauseManager::SetPause(false);
}

TEST_F(ClickBasesTest, TheUpdateButtonTakesItsObjectAwayWhenMade) {
  eng::RectTransform* target = Target("Update");
  target->gameObject()->AddComponent<Tesk::UpdateAppButton>();
  Frames(1);
  // The object is switched off rather than destroyed, so it can still be read here.
  EXPECT_FALSE(target->gameObject()->activeSelf());
}

}  // namespace
