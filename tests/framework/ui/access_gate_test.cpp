/*
 * Drives the code-entry window through the canvas it builds: codes are put into its input field,
 * or typed and tapped as events, and the effects are read from the scene, the lock flag and the
 * list the success handler fills. A closed window turns inactive at once but leaves the scene only
 * with a later frame, so checks for a missing canvas run a frame first. The lock belongs to the
 * class rather than to one gate, so it outlasts the window that caused it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "framework/core/tesk_settings.h"
#include "framework/ui/access_gate_window.h"
#include "service_panels_fixture.h"

namespace {

using Tesk::AccessGateWindow;

// The handler appends the scene name it is given, so the size of opened counts the successes and
// its content shows what the gate passed on.
struct AccessGateTest : test::ServicePanelsTest {
  std::vector<std::string> opened;
  AccessGateWindow::SuccessHandler handler = [this](const std::string& scene) {
    opened.push_back(scene);
  };

  // Looked up by name on each call, so a window already destroyed reads as null instead of a stale
  // pointer.
  static eng::GameObject* canvas() { return eng::GameObject::Find("SimpleCanvas"); }
  // The index is the position among the children of the canvas's first child: 1 confirms and 2
  // cancels, while 3 is the lock notice. Nothing is checked for null, so a window must be open,
  // and a change in the order of its children breaks these lookups.
  static eng::Button* button(int index) {
    return canvas()
        ->transform()
        .GetChild(0)
        ->GetChild(index)
        ->gameObject()
        ->GetComponent<eng::Button>();
  }
  static eng::Text* lockNotice() {
    return canvas()->transform().GetChild(0)->GetChild(3)->gameObject()->GetComponent<eng::Text>();
  }
  // Steps frames until the unscaled clock has passed the mark, so it also ends while the time
  // scale is 0. It can overshoot by up to a frame.
  void Wait(float seconds) {
    float until = eng::Time::unscaledTime() + seconds;
    while (eng::Time::unscaledTime() < until) Frames(1);
  }
  // The entry is written again for each miss because the field is emptied when the lock falls. It
  // must differ from the code of the gate, 2580 in these tests.
  void Miss(AccessGateWindow& gate, int times) {
    for (int i = 0; i < times; ++i) {
      gate.passwordInput()->set_text("1111");
      gate.CheckValidPassword();
    }
  }
};

// The hidden menu's gate takes its code from the setting; a bad setting keeps it shut even
// for an empty entry.
TEST_F(AccessGateTest, TheHiddenMenuGateOpensOnlyWithTheCodeOfTheSetting) {
  // The fourth row types the setting with its letter dropped, so a gate that filtered the setting
  // instead of refusing it would open. The last row matches exactly and still stays shut, because
  // the setting has five digits.
  struct Case {
    const char* setting;
    const char* typed;
    bool opens;
  } cases[] = {{"4711", "4711", true},
               {"4711", "", false},
               {"", "", false},
               {"47a1", "471", false},
               {"47111", "47111", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " / " + c.typed);
    Tesk::TeskSettings::settings().hidden_menu_code = c.setting;
    opened.clear();
    {
      AccessGateWindow gate = AccessGateWindow::HiddenMenuGate(handler);
      gate.passwordInput()->set_text(c.typed);
      gate.CheckValidPassword();
      gate.DestroyWindow();
    }
    // Gives the destroyed window a frame to leave before the next round builds another with the
    // same name.
    Frames(1);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
  }
}

TEST_F(AccessGateTest, TheRightCodeClosesTheCanvasBeforeTheHandlerRuns) {
  AccessGateWindow gate("2580", nullptr);
  ASSERT_TRUE(canvas());
  EXPECT_EQ(canvas()->GetComponent<eng::Canvas>()->sortingOrder, -500);
  EXPECT_EQ(gate.passwordInput()->contentType, eng::ContentType::Pin);
  // Starts as true so that a handler that never ran would fail the check below too.
  bool canvas_shown_in_handler = true;
  gate.OnSuccess().Add([&](const std::string& scene) {
    canvas_shown_in_handler = canvas() && canvas()->activeInHierarchy();
    opened.push_back(scene);
  });
  Frames(1);
  gate.passwordInput()->set_text("2580");
  TapOn(button(1));
  EXPECT_EQ(opened, std::vector<std::string>{""});
  EXPECT_FALSE(canvas_shown_in_handler);
  Frames(1);
  EXPECT_EQ(canvas(), nullptr);
}

TEST_F(AccessGateTest, ACodeTypedIntoTheFieldOpensWithReturn) {
  AccessGateWindow gate("2580", handler);
  Frames(1);
  TapOn(gate.passwordInput());
  // Zeroed first, so the copy limited to one byte less than the buffer stays terminated.
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::strncpy(e.text.text, "25a80", sizeof(e.text.text) - 1);  // a PIN takes digits only
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_EQ(gate.passwordInput()->text(), "2580");
  // SDL_Event is a union, so the text bytes are cleared before the key fields are filled in.
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&e);
  Frames(1);
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AccessGateTest, WrongEmptyOrUnsetCodesKeepTheGateShut) {
  {
    AccessGateWindow gate("2580", handler, std::nullopt, false);
    // These are at most four misses, one short of the five that lock the gate, so the right code
    // still gets in afterwards.
    for (const char* typed : {"", "258", "25800", "0852"}) {
      gate.passwordInput()->set_text(typed);
      gate.CheckValidPassword();
      EXPECT_EQ(gate.passwordInput()->text(), typed);  // left as typed
    }
    EXPECT_TRUE(opened.empty());
    gate.passwordInput()->set_text("2580");
    gate.CheckValidPassword();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_NE(canvas(), nullptr);  // asked to stay open
    gate.DestroyWindow();
  }
  // An expected code that is empty or not digits never opens, whatever is typed; said once.
  for (const char* expected : {"", "12ab", "123456789"}) {
    AccessGateWindow gate(expected, handler);
    gate.passwordInput()->set_text(expected);
    gate.CheckValidPassword();
    gate.CheckValidPassword();
    gate.DestroyWindow();
  }
  // Still the single success of the first block.
  EXPECT_EQ(opened.size(), 1u);
  // Six checks over three gates add up to one warning.
  EXPECT_EQ(Logged(eng::log::Level::Warning, "Access gate: the expected code"), 1);
}

TEST_F(AccessGateTest, FiveMissesLockTheGateOnUnscaledTimeLongerEachTime) {
  // Game time stands still from here, so the lock can run out only on unscaled time.
  eng::Time::SetTimeScale(0);
  {
    AccessGateWindow gate("2580", handler);
    Miss(gate, 4);
    EXPECT_FALSE(AccessGateWindow::Locked());
    Miss(gate, 1);
    EXPECT_TRUE(AccessGateWindow::Locked());
    EXPECT_EQ(gate.passwordInput()->text(), "");
    EXPECT_TRUE(lockNotice()->gameObject()->activeSelf());
    EXPECT_FALSE(button(1)->interactable());
    gate.CancelGate();  // closing and opening again does not lift the lock
  }
  Frames(1);
  AccessGateWindow gate("2580", handler);
  EXPECT_TRUE(lockNotice()->gameObject()->activeSelf());
  gate.passwordInput()->set_text("2580");
  gate.CheckValidPassword();
  EXPECT_TRUE(opened.empty());
  // The two waits bracket a lock of 30 s: still shut after 29, open by 30.5.
  Wait(29);
  EXPECT_TRUE(AccessGateWindow::Locked());
  Wait(1.5f);
  EXPECT_FALSE(AccessGateWindow::Locked());
  EXPECT_FALSE(lockNotice()->gameObject()->activeSelf());
  EXPECT_TRUE(button(1)->interactable());

  Miss(gate, 5);  // the second lock lasts twice as long
  // 31 s would have outlasted the first lock; the second is still on then and gone by 61 s, which
  // fits 60.
  Wait(31);
  EXPECT_TRUE(AccessGateWindow::Locked());
  Wait(30);
  EXPECT_FALSE(AccessGateWindow::Locked());
  gate.passwordInput()->set_text("2580");
  gate.CheckValidPassword();
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AccessGateTest, CancelClosesTheWindowOrGoesStraightToItsScene) {
  {
    AccessGateWindow gate("2580", handler);
    // A handle turns false once its object is destroyed, where a raw pointer would dangle.
    eng::Handle<eng::GameObject> window = canvas();
    gate.CancelGate();
    EXPECT_FALSE(window->activeSelf());
    Frames(1);
    EXPECT_FALSE(window);
  }
  // The root object is the marker by which the loop below sees that the scene has loaded.
  eng::SceneManager::Register("Menu", [](eng::Scene&) { eng::GameObject::Create("menu-root"); });
  AccessGateWindow gate("2580", handler, "Menu");
  TapOn(button(2));
  // Loaded with no fade between: the gate went with the old scene.
  for (int i = 0; i < 5 && !eng::GameObject::Find("menu-root"); ++i) Frames(1);
  EXPECT_NE(eng::GameObject::Find("menu-root"), nullptr);
  ASSERT_TRUE(eng::SceneManager::GetActiveScene());
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->name(), "Menu");
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(canvas(), nullptr);

  // A cancel scene that does not exist only closes the window.
  {
    AccessGateWindow lost("2580", handler, "Nowhere");
    eng::Handle<eng::GameObject> window = canvas();
    lost.CancelGate();
    EXPECT_FALSE(window->activeSelf());
  }

  // The cancel scene is what the success handler hears.
  AccessGateWindow next("2580", handler, "Menu");
  next.passwordInput()->set_text("2580");
  next.CheckValidPassword();
  EXPECT_EQ(opened, std::vector<std::string>{"Menu"});
}

}  // namespace
