#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/tween/tweens.h"
#include "framework/audio/audio_controller_base.h"
#include "game/shell/button_controller.h"
#include "game/shell/button_pulsation_animation.h"
#include "game/shell/shell_dump.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using Tesk::Audio::AudioControllerBase;
using Type = ButtonController::Button;

class ButtonsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Settle();  // the menu is open and input unlocked
  }

  // A 1 x 1 button centred at (x, y) with plain up and down looks.
  ButtonController* MakeButton(Type type, float x, float y, eng::GameObject* parent = nullptr) {
    // The type and looks are set after the component is added. A button that must read them on
    // being enabled therefore needs an inactive parent, as in the sound button's test.
    auto* go = eng::GameObject::Create("Button", parent ? &parent->transform() : nullptr);
    go->transform().SetPosition({x, y, 0});
    go->AddComponent<eng::SpriteRenderer>();
    go->AddComponent<eng::BoxCollider2D>();
    auto* b = go->AddComponent<ButtonController>();
    b->type = type;
    b->sprites = {up, down, off_up, off_down};
    return b;
  }
  // Looks are compared by sprite pointer, against the four loaded below.
  const eng::Sprite* Shown(ButtonController* b) { return b->button_renderer->sprite; }

  const eng::Sprite* up = eng::Sprites::Load("art/ui/buttons/button_play_up.svg");
  const eng::Sprite* down = eng::Sprites::Load("art/ui/buttons/button_play_down.svg");
  const eng::Sprite* off_up = eng::Sprites::Load("art/ui/buttons/button_sound_off_up.svg");
  const eng::Sprite* off_down = eng::Sprites::Load("art/ui/buttons/button_sound_off_down.svg");
};

TEST_F(ButtonsTest, APressCountsOnlyWhenTheFingerLiftsOverTheButtonItWentDownOn) {
  ButtonController* play = MakeButton(Type::Play, 0, 0, menu->self.get());
  Down(0.1f, 0.1f);
  Frames(1);
  EXPECT_EQ(Shown(play), down);
  // The button reaches 0.5 units from its centre, so x = 3 is well outside it.
  Move(3, 0);  // off: the up look, focus kept
  Frames(1);
  EXPECT_EQ(Shown(play), up);
  Up(3, 0);
  Frames(1);
  EXPECT_EQ(manager->currentLayout, Scenes::Menu);
  EXPECT_FALSE(InputManager::Instance()->HasFocusedObjects());

  Down(0, 0);
  Frames(1);
  Move(3, 0);
  Frames(1);
  Move(0.2f, 0);  // and back on: it still presses
  Frames(1);
  EXPECT_EQ(Shown(play), down);
  Up(0.2f, 0);
  Frames(1);
  EXPECT_EQ(manager->currentLayout, Scenes::Playground);
  // One warning for two gestures: the first, lifted off the button, never got as far as a click.
  EXPECT_EQ(
      Logged(eng::log::Level::Info, "WARNING: Click sound is not attached to button 'Button'"), 1);
}

TEST_F(ButtonsTest, ADisabledLookDoesNotBlockAPress) {
  ButtonController* quit_no = MakeButton(Type::QuitNo, 0, 0);
  // Shown first, so that the press has something visible to close.
  exit_screen->SetActive(true);
  // This only darkens the button; the touch below still closes the screen.
  quit_no->EnableButton(false);
  EXPECT_LT(quit_no->button_renderer->color.r, 1.f);
  Down(0, 0);
  Frames(1);
  Up(0, 0);
  Frames(1);
  EXPECT_FALSE(exit_screen->activeSelf());
  quit_no->EnableButton(true);
  EXPECT_EQ(quit_no->button_renderer->color, eng::Color::White());
}

TEST_F(ButtonsTest, TheSoundButtonFollowsTheStoredSwitchAndResumesThePlayground) {
  AudioControllerBase::EnableSounds(false, true);
  auto* holder = eng::GameObject::Create("Holder");
  // Keeps the button from being enabled before its type and `radio` are set.
  holder->SetActive(false);
  ButtonController* sounds = MakeButton(Type::Sounds, 0, 0, holder);
  sounds->radio = true;
  holder->SetActive(true);  // enabling reads the switch
  EXPECT_FALSE(sounds->is_enabled);
  EXPECT_EQ(Shown(sounds), off_up);

  manager->LayoutTransition(Scenes::Playground);
  Settle();
  manager->Pause(true);
  // Called directly, without a touch, so only the effect of the press is tested here.
  sounds->OnButtonPress();
  EXPECT_TRUE(AudioControllerBase::IsEnabledSounds());
  EXPECT_TRUE(sounds->is_enabled);
  EXPECT_EQ(Shown(sounds), up);
  EXPECT_FALSE(manager->paused);      // the game time resumes ...
  EXPECT_EQ(playground->calls, "I");  // ... and the pause panel is left alone
}

TEST_F(ButtonsTest, TheKickAreaFeedsTheShootingLogicAndReleasesWhereverTheFingerEnds) {
  ButtonController* kick = MakeButton(Type::Kick, 0, 0);
  // The area now reaches 2 units each way from the centre, so the move to (5, 5) leaves it while
  // the finger is still down.
  kick->transform().SetLocalScale({4, 4, 1});
  Down(0, 0);
  Frames(1);
  Move(5, 5);  // far outside the area
  Frames(1);
  Up(5, 5);
  Frames(1);
  EXPECT_EQ(shooting->calls.front(), 'D');
  EXPECT_EQ(shooting->calls.back(), 'U');
  // Exactly one release, even though the finger ends outside. The number of moves is left open;
  // one is enough.
  EXPECT_EQ(std::count(shooting->calls.begin(), shooting->calls.end(), 'U'), 1);
  EXPECT_NE(shooting->calls.find('M'), std::string::npos);
}

TEST_F(ButtonsTest, ACancelledTouchOnTheKickAreaEndsTheAimAndLeavesNoFocus) {
  ButtonController* kick = MakeButton(Type::Kick, 0, 0);
  Down(0, 0);
  Frames(1);
  kick->OnTouchExit({0, 0});  // the system takes the touch away
  // D for the touch going down and X for the cancel. There is no U, so a cancelled touch is not
  // taken for a kick.
  EXPECT_EQ(shooting->calls, "DX");
  EXPECT_FALSE(kick->focus);
  EXPECT_FALSE(InputManager::Instance()->HasFocusedObjects());
  kick->OnTouchExit({0, 0});  // a second cancel has nothing left to end
  EXPECT_EQ(shooting->calls, "DX");
}

TEST_F(ButtonsTest, ATouchThatStartsDuringAFadeAndEndsAfterItPressesNothing) {
  ButtonController* play = MakeButton(Type::Play, 0, 0, menu->self.get());
  ButtonController* restart = MakeButton(Type::Restart, 0, 0);
  restart->transform().SetPosition({3, 0, 0});
  // Starts the fade that the touch has to fall into; two frames later it is still running.
  manager->LayoutTransition(Scenes::Splash);
  Frames(2);
  Down(3, 0);
  Frames(1);
  // The finger stays down until the fade is over, so only the lift happens with input unlocked.
  Settle();
  Up(3, 0);
  Frames(1);
  // The lift over the restart button has started no transition. Settle ends soon after the fade,
  // before the splash's own two seconds are up.
  EXPECT_EQ(manager->currentLayout, Scenes::Splash);
  EXPECT_FALSE(manager->loading);
  EXPECT_FALSE(InputManager::Instance()->HasFocusedObjects());
  (void)play;
}

TEST_F(ButtonsTest, TwoFingersOnTwoButtonsLeaveNoFocusBehind) {
  // The buttons span -2.5 to -1.5 and 1.5 to 2.5, so each finger touches just one.
  ButtonController* a = MakeButton(Type::Settings, -2, 0);
  ButtonController* b = MakeButton(Type::Settings, 2, 0);
  Down(-2, 0, 0);
  Frames(1);
  Down(2, 0, 1);
  Frames(1);
  // Both fingers lift before the same frame, so neither release may hide the other.
  Up(-2, 0, 0);
  Up(2, 0, 1);
  Frames(2);
  EXPECT_FALSE(a->focus);
  EXPECT_FALSE(b->focus);
  EXPECT_FALSE(InputManager::Instance()->HasFocusedObjects());
}

TEST_F(ButtonsTest, AButtonKeepsPulsingWhileTheGameIsPaused) {
  ButtonController* play = MakeButton(Type::Play, 0, 0);
  play->gameObject()->AddComponent<ButtonPulsationAnimation>();
  // The pause sets the time scale to 0, so the pulse can grow only if it runs on unscaled time.
  manager->Pause(true);
  Frames(5);
  EXPECT_GT(play->transform().localScale().x, 1.f);
  play->gameObject()->SetActive(false);  // disabling kills the pulse
  EXPECT_FALSE(eng::Tweens::IsTweening(play->gameObject()));
}

TEST_F(ButtonsTest, TheDumpListsEveryActiveTouchTargetWithItsTypeAndScreenRectangle) {
  MakeButton(Type::Play, 0, 0);
  nlohmann::json targets = TouchTargetsDump();
  bool found = false;
  for (const auto& t : targets) {
    // Targets without a type are listed too; the empty default skips them instead of throwing.
    if (t.value("type", "") != "Play") continue;
    found = true;
    EXPECT_EQ(t["name"], "Button");
    // 1 world unit square at the screen's centre; the camera shows 10 units of height.
    float px = static_cast<float>(eng::Screen::height()) / 10;
    // The rectangle is left, top, width, height in pixels. On an 800 x 600 screen one unit is 600
    // / 10 = 60 pixels, which gives left 400 - 30 = 370 and top 300 - 30 = 270. The tolerance of 1
    // allows for rounding to whole pixels.
    EXPECT_NEAR(t["rect"][2].get<int>(), px, 1);
    EXPECT_NEAR(t["rect"][0].get<int>(), eng::Screen::width() / 2 - px / 2, 1);
    EXPECT_NEAR(t["rect"][1].get<int>(), eng::Screen::height() / 2 - px / 2, 1);
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace shell_test
