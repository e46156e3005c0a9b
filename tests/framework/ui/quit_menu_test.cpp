#include "framework/ui/quit_menu.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/paths.h"
#include "framework/localization/languages.h"
#include "service_panels_fixture.h"

namespace {

using Tesk::QuitMenu;
using Tesk::WarningPanel;

struct QuitMenuTest : test::ServicePanelsTest {
  void Started() override {
    ServicePanelsTest::Started();
    RegisterWarningPanel();
    menu = eng::GameObject::Create("Menu")->AddComponent<QuitMenu>();
  }
  void PressEscape() {
    eng::Input::PushKey(eng::Input::Escape(), true);
    Frames(1);
    eng::Input::PushKey(eng::Input::Escape(), false);
    Frames(1);
  }
  WarningPanel* question() const {
    WarningPanel* p = menu->panel.get();
    return p && !p->disposed() ? p : nullptr;
  }
  QuitMenu* menu = nullptr;
};

TEST_F(QuitMenuTest, EscapeOpensAndClosesTheQuestion) {
  Frames(1);
  PressEscape();
  ASSERT_TRUE(question());
  EXPECT_EQ(question()->warning_text->text, "Do you want to quit ?");
  EXPECT_EQ(question()->accept_caption->text, "Yes");
  EXPECT_EQ(question()->cancel_caption->text, "No");
  PressEscape();
  EXPECT_FALSE(question());
  EXPECT_FALSE(WarningPanel::IsShown());
  PressEscape();
  EXPECT_TRUE(question());

  // A disabled menu does not listen.
  menu->HideDialogue();
  menu->set_enabled(false);
  PressEscape();
  EXPECT_FALSE(question());
}

TEST_F(QuitMenuTest, YesQuitsWhileNoAndTheBackdropClose) {
  menu->ShowQuitDialogue();
  Frames(1);
  TapOn(question()->cancel_button.get());
  EXPECT_FALSE(question());
  menu->ShowQuitDialogue();
  Frames(1);
  TapBackdrop();
  EXPECT_FALSE(question());
  EXPECT_FALSE(eng::Application::quitRequested());
  menu->ShowQuitDialogue();
  Frames(1);
  TapOn(question()->accept_button.get());
  EXPECT_TRUE(eng::Application::quitRequested());
  EXPECT_TRUE(question());  // quitting leaves the question up
}

// The scene loader puts a quit menu on the no-connection panel, which lies above the curtain:
// the question must open above both, and take the touches.
TEST_F(QuitMenuTest, OverAPanelAboveTheFadeTheQuestionOpensOnTop) {
  auto* curtain = eng::GameObject::Create("Curtain", serviceCanvas());
  curtain->AddComponent<eng::RectTransform>()->Stretch();
  curtain->AddComponent<eng::Image>();
  WarningPanel* offline = WarningPanel::ShowNoConnection(true, true);
  int retries = 0;
  offline->OnAccept([&] { ++retries; });
  menu->set_enabled(false);
  offline->gameObject()->AddComponent<QuitMenu>();
  Frames(1);
  PressEscape();
  WarningPanel* asked = WarningPanel::current();
  ASSERT_TRUE(asked && asked != offline);
  EXPECT_TRUE(asked->layerAboveFade());
  eng::Transform* root = serviceCanvas();
  EXPECT_EQ(root->GetChild(root->childCount() - 1), &asked->transform());
  // Under the finger is its yes, not the retry beneath.
  TapOn(offline->accept_button.get());
  EXPECT_EQ(retries, 0);
  EXPECT_TRUE(eng::Application::quitRequested());
  TapBackdrop();
  EXPECT_TRUE(asked->disposed());
  TapOn(offline->accept_button.get());
  EXPECT_EQ(retries, 1);
}

TEST_F(QuitMenuTest, TheQuestionReadsInTheCurrentLanguage) {
  WriteAsset("text/FrameworkTexts.csv",
             "Keys,English,Russian\n"
             "quit_dialogue,Do you want to quit ?,Вы хотите выйти?\n"
             "button_yes,Yes,Да\n");
  Languages::SetDeviceLanguageOverride("Russian");
  menu->ShowQuitDialogue();
  EXPECT_EQ(question()->warning_text->text, "Вы хотите выйти?");
  EXPECT_EQ(question()->accept_caption->text, "Да");
  EXPECT_EQ(question()->cancel_caption->text, "No");  // no row: the text in code
}

// Each owner hides the panel it showed, whichever is current: a superseded panel goes with its
// owner's hide, and no hide reaches the other owner's panel.
TEST_F(QuitMenuTest, TwoOwnersEachHideTheirOwnPanel) {
  for (bool older_first : {true, false}) {
    SCOPED_TRACE(older_first ? "older hides first" : "newer hides first");
    QuitMenu* other = eng::GameObject::Create("Other")->AddComponent<QuitMenu>();
    menu->ShowQuitDialogue();
    other->ShowQuitDialogue();
    eng::Handle<WarningPanel> older = menu->panel, newer = other->panel;
    ASSERT_TRUE(older && newer && older != newer);
    ASSERT_EQ(WarningPanel::current(), newer.get());

    QuitMenu* first = older_first ? menu : other;
    QuitMenu* second = older_first ? other : menu;
    eng::Handle<WarningPanel> first_panel = first->panel, second_panel = second->panel;
    first->HideDialogue();
    EXPECT_TRUE(first_panel->disposed());
    EXPECT_FALSE(second_panel->disposed());
    Frames(40);  // past the half second a hidden panel stays on screen
    EXPECT_FALSE(first_panel);
    ASSERT_TRUE(second_panel);
    EXPECT_FALSE(second_panel->disposed());
    EXPECT_TRUE(second_panel->gameObject()->activeInHierarchy());

    second->HideDialogue();
    Frames(40);
    EXPECT_FALSE(second_panel);
    EXPECT_FALSE(WarningPanel::AnyOpen());
    eng::DestroyImmediate(other->gameObject());
  }
}

}  // namespace
