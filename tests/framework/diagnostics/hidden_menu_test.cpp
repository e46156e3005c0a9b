// The hidden menu as a tester meets it: the gesture, the gate, the window built over frames,
// its tools and extension rows, and closing back to the scene that was left.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "diagnostics_state.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/scene_loading_state.h"
#include "framework/core/tesk_settings.h"
#include "framework/diagnostics/hidden_information.h"
#include "framework/diagnostics/hidden_menu_extensions.h"
#include "framework/ui/canvas_constructor.h"
#include "framework/ui/ui_framework_fixture.h"
#include "hidden_window.h"

namespace {

using Tesk::HiddenInformation;
using Tesk::Utility::HiddenMenuExtensions;
using Window = HiddenInformation::HiddenWindow;

// Global because the query set in `Started` captures nothing; a test changes the answer by writing
// here.
bool transition_running = false;

// Registers two scenes that each hold a tap spot, and starts in "Left". The helpers look objects
// up anew at each call, because opening and closing the menu replaces the scene and destroys what
// was found before.
struct HiddenMenuTest : test::FrameworkUiTest {
  // Runs for every launch, so after `NextRun` the code, the first scene and the registered scenes
  // are in place again.
  void Started() override {
    FrameworkUiTest::Started();
    transition_running = false;
    Tesk::SceneLoadingState::SetQuery([] { return transition_running; });
    Tesk::TeskSettings::settings().hidden_menu_code = "1234";
    Tesk::TeskSettings::settings().first_scene_name = "MainMenu";
    for (const char* name : {"MainMenu", "Left"})
      eng::SceneManager::Register(name, [](eng::Scene&) {
        eng::GameObject::Create("Spot")->AddComponent<HiddenInformation>();
      });
    eng::SceneManager::LoadScene("Left");
  }

  // Null when the active scenes have no spot, as after the gate has opened and "Left" is gone.
  static HiddenInformation* spot() {
    eng::GameObject* go = eng::GameObject::Find("Spot");
    return go ? go->GetComponent<HiddenInformation>() : nullptr;
  }
  static std::string activeScene() {
    eng::Scene* s = eng::SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }
  // Null until the gate is passed or `ShowWindow` is called, and null again after closing.
  static Window* window() { return Tesk::Diagnostics::state().window.get(); }
  // Opens the window as the gate's success does and waits until it is built.
  bool OpenWindow(const std::string& back = "Left") {
    HiddenInformation::ShowWindow(back);
    // The window exists before it is complete, since it is built over several frames; `built`
    // marks the end. Ten frames are the limit, so a window that never finishes fails the test
    // instead of hanging it.
    return FramesUntil([] { return window() && window()->built; }, 10);
  }
  // A button of the menu by its caption.
  static eng::Button* Button(std::string_view caption) {
    eng::GameObject* menu = eng::GameObject::Find("HiddenMenu");
    if (!menu) return nullptr;
    std::vector<eng::Button*> buttons;
    menu->GetComponentsInChildren<eng::Button>(buttons);
    // Compares the text found first below each button. The result is null if no caption matches,
    // so callers check it before clicking a button that may be absent.
    for (eng::Button* b : buttons)
      if (auto* t = b->gameObject()->GetComponentInChildren<eng::Text>(); t && t->text == caption)
        return b;
    return nullptr;
  }
  void Wait(float seconds) {
    // Uses the unscaled clock, which a changed time scale does not slow down. With 0 seconds no
    // frame runs at all, so the taps of such a row follow each other directly.
    float until = eng::Time::unscaledTime() + seconds;
    while (eng::Time::unscaledTime() < until) Frames(1);
  }
};

TEST_F(HiddenMenuTest, TheSixthTapWithinEightSecondsOpensTheGate) {
  struct Case {
    const char* name;
    int taps_before_pause;
    float pause;  // seconds before the remaining taps
    int taps_after_pause;
    // The two rows with a 9 s pause show the limit from both sides: after it the first five taps
    // no longer count, so one more tap opens nothing, while six new ones do.
    bool active, transition, opens;
  } cases[] = {
      {"five taps", 5, 0, 0, true, false, false},
      {"a 9 s pause before the sixth", 5, 9, 1, true, false, false},
      {"six quick taps", 6, 0, 0, true, false, true},
      {"six after a pause that restarted the count", 5, 9, 6, true, false, true},
      {"switched off", 6, 0, 0, false, false, false},
      {"during a scene transition", 6, 0, 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row that opened the gate has left this scene, so each row loads it again and starts with a
    // fresh spot.
    ASSERT_TRUE(eng::SceneManager::LoadScene("Left"));
    HiddenInformation* h = spot();
    ASSERT_TRUE(h);
    h->active = c.active;
    transition_running = c.transition;
    for (int i = 0; i < c.taps_before_pause; ++i) h->Tap();
    Wait(c.pause);
    for (int i = 0; i < c.taps_after_pause; ++i)
      if (HiddenInformation* live = spot()) live->Tap();
    // Cleared before the frames run: a tap made during a transition must be refused for good, not
    // kept and carried out afterwards.
    transition_running = false;
    Frames(2);
    // The three checks go together: the menu's scene is there, the gate is in it, and the scene
    // that was left is unloaded.
    EXPECT_EQ(eng::SceneManager::GetSceneByName("HiddenMenu") != nullptr, c.opens);
    EXPECT_EQ(eng::GameObject::Find("AccessGate") != nullptr, c.opens);
    EXPECT_EQ(eng::SceneManager::GetSceneByName("Left") == nullptr, c.opens);
  }
}

TEST_F(HiddenMenuTest, AWrongCodeKeepsTheGateAndTheRightOneBuildsTheWindowOverFrames) {
  HiddenInformation::ShowAccessWindow();
  Frames(1);
  EXPECT_EQ(activeScene(), "HiddenMenu");
  // A reference to the shared state, not a copy, so the checks below see whether the gate is still
  // there after each attempt.
  auto& gate = Tesk::Diagnostics::state().gate;
  ASSERT_TRUE(gate);
  // A well-formed code that does not match, one with a letter, and an empty one.
  for (const char* wrong : {"9999", "12a4", ""}) {
    gate->passwordInput()->set_text(wrong);
    gate->CheckValidPassword();
    ASSERT_TRUE(gate);
  }
  EXPECT_FALSE(window());
  gate->passwordInput()->set_text("1234");
  gate->CheckValidPassword();
  ASSERT_TRUE(window());
  // The name of the scene that was left has passed from the gate to the window, which needs it for
  // closing.
  EXPECT_EQ(window()->backToSceneName, "Left");
  EXPECT_TRUE(HiddenInformation::isOpened());
  // The bar moves once a frame and the cover goes with the last step.
  std::vector<float> bar;
  // Each round notes the bar and then runs one frame. Building takes four of them here; the limit
  // of 6 ends the loop if it never completes.
  for (int i = 0; i < 6 && !window()->built; ++i) {
    if (auto* p = window()->loadProgressRect.get()) bar.push_back(p->anchorMax().x);
    Frames(1);
  }
  EXPECT_EQ(bar, (std::vector<float>{0.2f, 0.4f, 0.5f, 0.7f}));
  ASSERT_TRUE(window()->built);
  // The cover is checked one frame after the window reports that it is built.
  Frames(1);
  EXPECT_FALSE(window()->loadingOverlay.get());
  for (const char* tool : {"Rate app", "Clear data", "Close"}) EXPECT_TRUE(Button(tool)) << tool;
}

TEST_F(HiddenMenuTest, CancelInTheGateReturnsToTheSceneLeft) {
  HiddenInformation::ShowAccessWindow();
  Frames(1);
  Tesk::Diagnostics::state().gate->CancelGate();
  // The return is a scene load that may take some frames, and the menu's scene is checked one
  // frame after that.
  EXPECT_TRUE(FramesUntil([] { return activeScene() == "Left"; }, 10));
  Frames(1);
  EXPECT_FALSE(eng::SceneManager::GetSceneByName("HiddenMenu"));
}

TEST_F(HiddenMenuTest, TheInformationTextHasTheFactsAndTheExtensionsLines) {
  HiddenMenuExtensions::AddBuildInfo("Lines.Add", 0, [](std::string& s) { s += "extra line\n"; });
  // Priority 5 puts the failing extension before the good one, so the test shows that an exception
  // does not stop those after it.
  HiddenMenuExtensions::AddBuildInfo("Broken.Add", 5,
                                     [](std::string&) { throw std::runtime_error("no facts"); });
  std::vector<const Window::Entry*> all;
  for (auto* e : HiddenMenuExtensions::Of(Tesk::Utility::HiddenMenuExtension::BuildInfo))
    all.push_back(e);
  std::string text = Window::InformationText(all);
  EXPECT_NE(text.find("</b> Prototype: <b>7.9.6</b>\nCore: "), std::string::npos) << text;
  EXPECT_NE(text.find("x"), std::string::npos);
  EXPECT_NE(text.find(" RAM: "), std::string::npos);
  EXPECT_NE(text.find(" GPU: "), std::string::npos);
  // "\nextra line" is 11 characters long. The extension ended its line with a line feed, which
  // must be gone from the end of the text.
  EXPECT_EQ(text.substr(text.size() - 11), "\nextra line");  // no trailing line feed
  EXPECT_EQ(Logged(eng::log::Level::Exception,
                   "Hidden menu attach BuildInfo extension failed. Target: Broken.Add"),
            1);
}

TEST_F(HiddenMenuTest, AFailingUtilityExtensionIsLoggedAndTheOtherControlsStay) {
  int calls = 0;
  // Runs first because of its priority of 10; the good one must still get its row and be called
  // once.
  HiddenMenuExtensions::AddUtility(
      "Broken.Add", 10, [](eng::Transform*) { throw std::runtime_error("broken control"); });
  HiddenMenuExtensions::AddUtility("Good.Add", 0, [&calls](eng::Transform* row) {
    ++calls;
    Tesk::CanvasConstructor::AddButton(row, "Good", nullptr);
  });
  // Another kind of extension and another exception type, handled in the same way and logged under
  // its own kind.
  HiddenMenuExtensions::AddGUILine("BrokenLine.Add", 0,
                                   [](eng::Transform*) { throw std::logic_error("broken line"); });
  ASSERT_TRUE(OpenWindow());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Logged(eng::log::Level::Exception,
                   "Hidden menu attach Utility extension failed. Target: Broken.Add"),
            1);
  EXPECT_EQ(Logged(eng::log::Level::Exception,
                   "Hidden menu attach GUILine extension failed. Target: BrokenLine.Add"),
            1);
  for (const char* control : {"Good", "Rate app", "Clear data", "Close"})
    EXPECT_TRUE(Button(control)) << control;
}

TEST_F(HiddenMenuTest, UtilityRowsHoldSevenInLandscapeAndFourInPortrait) {
  struct Case {
    // Rows are the count divided by 7 or 4, rounded up: 8 in landscape give 2, 5 in portrait give
    // 2, and none give 0.
    int width, height, extensions, rows;
  } cases[] = {
      {160, 120, 5, 1}, {120, 160, 5, 2}, {160, 120, 8, 2}, {120, 160, 4, 1}, {160, 120, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                 std::to_string(c.extensions));
    // The new run drops the extensions of the row before; without it they would add up and the
    // counts would be wrong.
    NextRun();
    // Set before the window opens, because the shape of the screen decides how many controls fit
    // in a row.
    eng::Screen::SetSize(c.width, c.height);
    for (int i = 0; i < c.extensions; ++i)
      HiddenMenuExtensions::AddUtility("Row.Add" + std::to_string(i), 0, [](eng::Transform* row) {
        Tesk::CanvasConstructor::AddButton(row, "x", nullptr);
      });
    ASSERT_TRUE(OpenWindow());
    EXPECT_EQ(window()->utilityRows, c.rows);
  }
}

TEST_F(HiddenMenuTest, ClearDataDeletesEveryKeyAndWritesAtOnce) {
  eng::Prefs::SetString("CurrentLanguage", "Polish");
  eng::Prefs::SetInt("RateMeModule:closed", 2);
  eng::Prefs::SetFloat("TeskMainVolume", 0.5f);
  // Puts the keys on disk first. If they were only in memory, finding none after the restart would
  // not show that the button had cleared the file.
  eng::Prefs::Save();
  ASSERT_TRUE(OpenWindow());
  ASSERT_TRUE(Button("Clear data"));
  Button("Clear data")->onClick.Emit();
  EXPECT_TRUE(eng::Prefs::Keys().empty());
  EXPECT_FALSE(eng::Prefs::Dirty());  // on disk already: a kill now loses nothing of it
  // Reads the preferences again as the next launch would, which checks the disk and not just the
  // memory.
  NextRun();
  EXPECT_TRUE(eng::Prefs::Keys().empty());
}

TEST_F(HiddenMenuTest, CloseLoadsTheSceneLeftOrElseTheFirstScene) {
  struct Case {
    const char* back;
    const char* loaded;
  } cases[] = {{"Left", "Left"}, {"Gone", "MainMenu"}, {"", "MainMenu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.back);
    int closed = 0;
    NextRun();
    HiddenMenuExtensions::AddOnClosed("Count.Closed", 0, [&closed] { ++closed; });
    // Loads the menu's scene as a tester would. `OpenWindow` then skips the code and sets the
    // scene to return to, which the gate would have taken from the scene that was left.
    HiddenInformation::ShowAccessWindow();
    Frames(1);
    ASSERT_TRUE(OpenWindow(c.back));
    Button("Close")->onClick.Emit();
    // Checked before any frame runs: the closing extensions are called within the click itself,
    // ahead of the scene change.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(FramesUntil([&] { return activeScene() == c.loaded; }, 10)) << activeScene();
    Frames(1);
    EXPECT_FALSE(eng::SceneManager::GetSceneByName("HiddenMenu"));
    // The loaded scene must still have an event system, or it could not take any input.
    EXPECT_TRUE(eng::EventSystem::current());
    EXPECT_FALSE(window());
  }
}

}  // namespace
