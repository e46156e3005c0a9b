// The ui-kit development scene in the real program, in this process: a tap on each of its
// buttons, found by its object's name, opens what the button names.
#include "ui_kit_scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/program.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/core/pause_manager.h"
#include "framework/core/service_container.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui/access_gate_window.h"
#include "framework/ui/dialogue_panel.h"
#include "framework/ui/no_internet_plug.h"
#include "framework/ui/pause_panel.h"
#include "framework/ui/service_message.h"
#include "framework/ui/warning_panel.h"
#include "program_run.h"

namespace {

using test::Frames;

using Languages::Language;
using Tesk::LocalizationManager;
using Tesk::ServiceMessage;
using Tesk::WarningPanel;

// Boots the real program on its ui-kit scene inside the test process, then walks the scene's own
// list of buttons, taps each one and runs the check stored under the same name. Panels are found
// through the shared canvas or under the UiKit object, and are then compared with the localized
// texts. One booted scene serves the whole walk, so every check begins where the one before it
// ended. Warning panels are hidden between buttons, while a check that opens something else must
// put it back itself.
class UiKitScene : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsole(false);
    eng::EngineOptions o = test::HeadlessProgramOptions(dir_);  // offline: the plug shows at once
    o.start_scene = "ui-kit";
    // A non-zero start code ends SetUp here, before the engine boots, and gtest then skips the
    // test body.
    ASSERT_EQ(app::StartProgram(o, "test"), 0);
    eng::Engine::Boot();
    Frames(5);
  }
  void TearDown() override { eng::Engine::Shutdown(); }
  // A tap in the middle of the named button, as a person or a script would make it.
  static bool Tap(const char* name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    auto* rt = go ? go->GetComponent<eng::RectTransform>() : nullptr;
    // A missing, rectless or inactive button gives false, so the caller's assertion fails instead
    // of the tap landing on empty screen.
    if (!rt || !go->activeInHierarchy()) return false;
    eng::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    float x = (corners[0].x + corners[2].x) / 2;
    // World corners count y up from the bottom and the input counts it down from the top: on a
    // screen 720 high, a centre at 100 is pressed at 620.
    float y = float(eng::Screen::height()) - (corners[0].y + corners[2].y) / 2;
    eng::Input::PushDown(0, x, y);
    // The press gets a frame of its own, so that down and up do not arrive in the same one.
    eng::Engine::Frame();
    eng::Input::PushUp(0, x, y);
    Frames(3);
    return true;
  }
  // Reads the canvas afresh on each call; a disposed panel may still be found there and is left
  // out.
  static std::vector<WarningPanel*> OpenPanels() {
    std::vector<WarningPanel*> panels, open;
    Tesk::ServiceContainer::canvas()->gameObject()->GetComponentsInChildren(panels);
    for (WarningPanel* p : panels)
      if (!p->disposed()) open.push_back(p);
    return open;
  }
  // Each owner hides its own panel; the next button then meets a clear screen.
  static void HideAll() {
    for (WarningPanel* p : OpenPanels()) p->HideMessage();
    // Gives the panels time to close. One not yet disposed would make OnlyPanel see two at the
    // next button and return null.
    Frames(30);
  }
  // A null handle counts as not shown, and so does a part whose parent is inactive.
  static bool Shown(const auto& handle) {
    return handle && handle->gameObject()->activeInHierarchy();
  }

  // Made with the fixture and destroyed after TearDown, so the folder outlasts the running engine.
  test::ProgramDataDir dir_{"ui-kit"};
};

// Looked up when called, so the expected text follows the language set at that moment.
std::string Text(std::string_view key) { return LocalizationManager::GetString(key); }

// The scene's one component of type T (a dialogue panel, the pause panel), or null.
template <class T>
T* FindComponent() {
  eng::GameObject* root = eng::GameObject::Find("UiKit");
  return root ? root->GetComponentInChildren<T>(true) : nullptr;
}

// The one panel opened by the press, or null.
WarningPanel* OnlyPanel() {
  std::vector<WarningPanel*> panels;
  Tesk::ServiceContainer::canvas()->gameObject()->GetComponentsInChildren(panels);
  WarningPanel* open = nullptr;
  for (WarningPanel* p : panels) {
    if (p->disposed()) continue;
    // Two open panels give null just as none does, so the callers' null check also catches a panel
    // left over or opened twice.
    if (open) return nullptr;
    open = p;
  }
  return open;
}

// Without a message the result is (-1, -1), which matches neither expected anchor, so the
// comparison fails without touching a null pointer.
eng::Vec2 MessageAnchor() {
  ServiceMessage* message = ServiceMessage::Instance();
  return message ? message->GetComponent<eng::RectTransform>()->anchorMin() : eng::Vec2{-1, -1};
}

TEST_F(UiKitScene, EveryButtonOpensWhatItNames) {
  using Check = std::function<void()>;
  // The inner lambda copies the language, because it is called long after this outer call has
  // returned.
  auto language = [](Language lang) {
    return [lang] { EXPECT_EQ(LocalizationManager::GetLanguage(), lang); };
  };
  // Keyed by the button's object name. The map only serves lookups; the order of the taps comes
  // from UiKitEntries.
  const std::map<std::string, Check> checks = {
      {"ShowTryLater",
       [] {
         WarningPanel* p = OnlyPanel();
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->warning_text->text, Text("try_later"));
         EXPECT_TRUE(Shown(p->accept_button)) << "a way to close it";
       }},
      {"ShowPleaseWait",
       [] {
         WarningPanel* p = OnlyPanel();
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->warning_text->text, Text("please_wait"));
         EXPECT_TRUE(p->endlessProgressRunning());
       }},
      {"ShowNoConnection",
       [] {
         WarningPanel* p = OnlyPanel();
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->warning_text->text, Text("no_connection"));
         EXPECT_TRUE(Shown(p->image));
         EXPECT_EQ(p->accept_caption->text, Text("button_retry"));
       }},
      {"ShowUpdateApplication",
       [] {
         WarningPanel* p = OnlyPanel();
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->title_text->text, Text("update_title"));
         EXPECT_TRUE(Shown(p->accept_button));
       }},
      {"ShowPlainPanel",
       [] {
         WarningPanel* p = OnlyPanel();
         ASSERT_NE(p, nullptr);
         for (bool part : {Shown(p->title_text), Shown(p->warning_text), Shown(p->image),
                           Shown(p->accept_button), Shown(p->cancel_button), Shown(p->toggle)})
           EXPECT_TRUE(part);
         EXPECT_FALSE(p->layerAboveFade());
       }},
      {"ShowServiceMessage",
       [] {
         ServiceMessage* m = ServiceMessage::Instance();
         ASSERT_TRUE(m && m->gameObject()->activeInHierarchy());
         // A search, not an equality: the message may hold more than this text.
         EXPECT_NE(m->message->text.find(Text("update_downloading")), std::string::npos);
         EXPECT_EQ(MessageAnchor(), (eng::Vec2{0, 1})) << "upper left first";
         // The second press of this button; the walk made the first. Each press moves the message
         // on, from anchor x 0 to 0.5.
         ASSERT_TRUE(Tap("ShowServiceMessage"));
         EXPECT_EQ(MessageAnchor(), (eng::Vec2{0.5f, 1})) << "then upper centre";
       }},
      {"HideServiceMessage",
       [] {
         ServiceMessage* m = ServiceMessage::Instance();
         EXPECT_TRUE(!m || !m->gameObject()->activeInHierarchy());
       }},
      {"ShowQuitMenu",
       [] {
         WarningPanel* p = OnlyPanel();
         ASSERT_NE(p, nullptr);
         EXPECT_EQ(p->warning_text->text, Text("quit_dialogue"));
       }},
      {"ShowDialoguePanel",
       [] {
         auto* panel = FindComponent<Tesk::DialoguePanel>();
         ASSERT_NE(panel, nullptr);
         EXPECT_TRUE(panel->isVisible());
         ASSERT_TRUE(Shown(panel->panel));
         EXPECT_EQ(panel->panel->transform().localScale().x, 1);
         // HideAll closes warning panels only, so this panel is closed here.
         panel->ShowPanel(false, false);
       }},
      {"ShowPausePanel",
       [] {
         auto* panel = FindComponent<Tesk::PausePanel>();
         ASSERT_NE(panel, nullptr);
         EXPECT_TRUE(Tesk::PauseManager::IsPaused());
         EXPECT_TRUE(panel->isVisible());
         ASSERT_TRUE(Shown(panel->panel));
         EXPECT_EQ(panel->panel->transform().localScale().x, 1) << "grown on unscaled time";
         // Lifting the pause is both the test of the panel's hiding and the clean-up: the buttons
         // after this one need running time.
         Tesk::PauseManager::SetPause(false);
         Frames(20);
         EXPECT_FALSE(panel->isVisible()) << "it follows the pause";
       }},
      {"OpenAccessGate",
       [] {
         eng::GameObject* gate = eng::GameObject::Find("AccessGate");
         ASSERT_TRUE(gate && gate->activeInHierarchy());
         EXPECT_EQ(eng::GameObject::Find("ShowTryLater"), nullptr) << "the gate stands alone";
         // Cancel goes back to the scene, buttons and all.
         eng::Button* cancel = nullptr;
         std::vector<eng::Button*> buttons;
         gate->GetComponentsInChildren(buttons);
         // The cancel button is known by its caption in the current language, not by an object
         // name.
         for (eng::Button* b : buttons)
           if (b->gameObject()->GetComponentInChildren<eng::Text>()->text == Text("button_cancel"))
             cancel = b;
         ASSERT_NE(cancel, nullptr);
         // Leaving the gate matters to the rest of the walk too, as the scene's buttons cannot be
         // found while it is open.
         cancel->Press();
         Frames(10);
         EXPECT_EQ(eng::GameObject::Find("AccessGate"), nullptr);
         EXPECT_NE(eng::GameObject::Find("ShowTryLater"), nullptr);
       }},
      {"ToggleNoInternetPlug",
       [] {
         auto* plug = eng::GameObject::Find("NoInternetPlug")->GetComponent<Tesk::NoInternetPlug>();
         // The walk's own tap has just switched the plug off; the tap below switches it on again,
         // which leaves it as it was at the start.
         EXPECT_FALSE(plug->enabled());
         EXPECT_FALSE(plug->plug->activeSelf());
         ASSERT_TRUE(Tap("ToggleNoInternetPlug"));
         EXPECT_TRUE(plug->checking());
         EXPECT_TRUE(plug->plug->activeSelf()) << "offline: the plug shows at once";
         std::vector<eng::Text*> texts;
         plug->plug->GetComponentsInChildren(texts);
         ASSERT_EQ(texts.size(), 1u);
         EXPECT_EQ(texts[0]->text, Text("no_connection")) << "in the language of the moment";
       }},
      {"LanguageEnglish", language(Language::English)},
      {"LanguagePolish", language(Language::Polish)},
      {"LanguageArabic", language(Language::Arabic)},
      {"LanguageJapanese", language(Language::Japanese)},
  };

  auto* plug = eng::GameObject::Find("NoInternetPlug")->GetComponent<Tesk::NoInternetPlug>();
  // The toggle's check expects the first tap to switch the plug off, which proves something only
  // if it is showing now.
  ASSERT_TRUE(plug->plug->activeSelf()) << "offline from the start";
  for (const app::UiKitEntry& entry : app::UiKitEntries()) {
    SCOPED_TRACE(entry.name);
    auto check = checks.find(entry.name);
    // Looked up before the tap, so a button added to the scene without an entry in the map stops
    // the test here.
    ASSERT_NE(check, checks.end()) << "a button without a check";
    ASSERT_TRUE(Tap(entry.name));
    Frames(10);
    // A failed ASSERT inside a check returns from that check alone; HideAll still runs and the
    // walk goes on to the next button.
    check->second();
    HideAll();
  }
}

}  // namespace
