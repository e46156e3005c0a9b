// Buttons: their looks by state (tint and sprite swap), clicks, interactable on their own and
// through a canvas group. Toggles and toggle groups.
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_fixture.h"

namespace {

using eng::Color;
using eng::SelectionState;
using test::Rgb;

// Puts a 40 x 40 button in the middle of the view, so (80, 60) hits it and x = 150 does not, and
// counts its clicks.
class ButtonTest : public test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so stop here before
    // using a root that may not exist.
    if (HasFatalFailure()) return;
    image = Box("button", root(), {0, 0}, {40, 40});
    button = image->gameObject()->AddComponent<eng::Button>();
    button->onClick.Add([this] { ++clicks; });
  }
  eng::Image* image = nullptr;
  eng::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, TheTintFollowsTheStateAndFadesInItsTime) {
  Frames(1);
  EXPECT_EQ(image->tint(), Color::White());
  Down(80, 60);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
  Frames(5);  // the 0.1 s fade is over
  EXPECT_EQ(image->tint(), button->colors.pressedColor);
  EXPECT_THAT(PixelAt(80, 60), Rgb(200, 200, 200));
  // The press has selected the button, so leaving it shows Selected rather than the normal state.
  MoveTo(150, 60);  // off the button, still down: not pressed
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected);
  // A click needs the release on the button too.
  Up(150, 60);
  EXPECT_EQ(clicks, 0);

  button->set_interactable(false);
  Frames(6);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
  EXPECT_EQ(image->tint(), button->colors.disabledColor);
}

TEST_F(ButtonTest, ASpriteSwapShowsThePressedSpriteWhileDown) {
  auto* up = eng::Sprites::FromMemory("up", test::SolidSvg(8, 8, "#00ff00"));
  auto* down = eng::Sprites::FromMemory("down", test::SolidSvg(8, 8, "#ff0000"));
  image->sprite = up;
  button->transition = eng::Transition::SpriteSwap;
  button->spriteState.pressedSprite = down;
  Down(80, 60);
  EXPECT_EQ(image->activeSprite(), down);
  EXPECT_THAT(PixelAt(80, 60), Rgb(255, 0, 0));
  // After the release the button is selected, but no sprite was set for that here, so the image's
  // own comes back.
  Up(80, 60);
  EXPECT_EQ(image->activeSprite(), up);
  EXPECT_THAT(PixelAt(80, 60), Rgb(0, 255, 0));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClicksReachEveryListenerOnlyWhileInteractable) {
  // Added after the counting listener of SetUp. Its exception must be logged and must not escape
  // from the click.
  button->onClick.Add([] { throw std::runtime_error("listener failed"); });
  Tap(80, 60);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Logged(eng::log::Level::Exception, "listener failed"), 1);

  button->set_interactable(false);
  Tap(80, 60);
  EXPECT_EQ(clicks, 1);

  button->set_interactable(true);
  auto* group = image->gameObject()->AddComponent<eng::CanvasGroup>();
  group->interactable = false;
  // The group blocks clicks at once; the button's state is read only after a frame.
  Tap(80, 60);
  EXPECT_EQ(clicks, 1);
  Frames(1);
  EXPECT_EQ(button->currentSelectionState(), SelectionState::Disabled);
  group->interactable = true;
  Tap(80, 60);
  EXPECT_EQ(clicks, 2);
}

class ToggleTest : public test::UiTest {
 protected:
  // Builds a 20 x 20 toggle with a red 10 x 10 check. Transition None shows or hides the check
  // without a fade, so pixels can be read straight after a change. The listener keeps `name` as a
  // bare pointer, which must outlive the toggle, as a string literal does.
  eng::Toggle* MakeToggle(const char* name, eng::Vec2 at, bool on) {
    auto* box = Box(name, root(), at, {20, 20});
    auto* check = Box("check", &box->transform(), {0, 0}, {10, 10}, {1, 0, 0, 1});
    auto* t = box->gameObject()->AddComponent<eng::Toggle>();
    t->graphic = check;
    t->toggleTransition = eng::ToggleTransition::None;
    // Set before the listener is added and without notifying, so the initial state leaves no entry
    // in `changes`.
    t->SetIsOnWithoutNotify(on);
    t->onValueChanged.Add(
        [this, name](bool v) { changes.push_back(std::string(name) + (v ? "+" : "-")); });
    return t;
  }
  std::vector<std::string> changes;
};

TEST_F(ToggleTest, AClickFlipsItAndItsGraphicShowsWhileOn) {
  auto* t = MakeToggle("sound", {0, 0}, true);
  EXPECT_THAT(PixelAt(80, 60), Rgb(255, 0, 0));
  Tap(80, 60);
  EXPECT_FALSE(t->isOn());
  EXPECT_THAT(changes, ::testing::ElementsAre("sound-"));
  EXPECT_THAT(PixelAt(80, 60), Rgb(245, 245, 245));  // the check is hidden; the box, selected
  // A silent set updates the graphic but calls no listener, so the count stays at 1.
  t->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes.size(), 1u);
  EXPECT_THAT(PixelAt(80, 60), Rgb(255, 0, 0));
}

TEST_F(ToggleTest, AGroupKeepsOneOnUnlessSwitchingOffIsAllowed) {
  auto* group = root()->gameObject()->AddComponent<eng::ToggleGroup>();
  // The centres land at x = 40, 80 and 120, which the taps below rely on.
  auto* a = MakeToggle("a", {-40, 0}, false);
  auto* b = MakeToggle("b", {0, 0}, false);
  auto* c = MakeToggle("c", {40, 0}, false);
  for (auto* t : {a, b, c}) t->set_group(group);
  Frames(1);  // at start the group turns its first toggle on
  EXPECT_TRUE(a->isOn());

  changes.clear();
  Tap(80, 60);  // b
  EXPECT_FALSE(a->isOn());
  EXPECT_TRUE(b->isOn());
  // The one going off is reported before the one coming on.
  EXPECT_THAT(changes, ::testing::ElementsAre("a-", "b+"));

  changes.clear();
  Tap(80, 60);  // b again: the one that is on stays on
  EXPECT_TRUE(b->isOn());
  EXPECT_THAT(changes, ::testing::IsEmpty());

  group->allowSwitchOff = true;
  // With switching off allowed, the same tap on b leaves none on.
  Tap(80, 60);
  EXPECT_FALSE(group->AnyTogglesOn());
  Tap(120, 60);  // c
  std::vector<eng::Toggle*> on;
  group->ActiveToggles(on);
  EXPECT_THAT(on, ::testing::ElementsAre(c));
}

}  // namespace
