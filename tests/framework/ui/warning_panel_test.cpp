#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas_group.h"
#include "service_panels_fixture.h"

// The deprecated static hide is tested here as the one that reaches only the current panel.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

using Tesk::ServiceContainer;
using Tesk::WarningPanel;

struct WarningPanelTest : test::ServicePanelsTest {
  void Started() override {
    ServicePanelsTest::Started();
    RegisterWarningPanel();
  }
  // Frames until `seconds` of unscaled time have passed.
  void Wait(float seconds) {
    float until = eng::Time::unscaledTime() + seconds;
    while (eng::Time::unscaledTime() < until) Frames(1);
  }
};

TEST_F(WarningPanelTest, EachShowOpensAPanelAndHideClosesOnlyTheNewest) {
  WarningPanel* beneath = WarningPanel::Show("first", false);
  WarningPanel* above = WarningPanel::Show("second", true);
  ASSERT_TRUE(beneath && above);
  EXPECT_NE(beneath, above);
  EXPECT_EQ(WarningPanel::current(), above);
  EXPECT_EQ(beneath->warning_text->text, "first");
  EXPECT_TRUE(beneath->warning_text->gameObject()->activeSelf());
  // Beneath the fade means first among the service panels; above it, last.
  eng::Transform* root = serviceCanvas();
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->GetChild(0), &beneath->transform());
  EXPECT_EQ(root->GetChild(1), &above->transform());

  WarningPanel::Hide();
  EXPECT_TRUE(above->disposed());
  EXPECT_FALSE(beneath->disposed());
  EXPECT_FALSE(WarningPanel::IsShown());  // the older panel is no longer the current one
  WarningPanel::Hide();
  EXPECT_FALSE(beneath->disposed());

  // The panel on its way out takes no touches: the one beneath it answers.
  int accepted = 0;
  beneath->OnAccept([&] { ++accepted; });
  Frames(1);
  TapOn(beneath->accept_button.get());
  EXPECT_EQ(accepted, 1);
  EXPECT_TRUE(beneath->disposed());
  Wait(0.6f);
  EXPECT_EQ(root->childCount(), 0);
}

TEST_F(WarningPanelTest, TheBackdropCallsItsHandlersInOrderThenHidesOnce) {
  WarningPanel* panel = WarningPanel::Show("message", true);
  std::vector<std::string> calls;
  panel->OnFadeClick([&] { calls.push_back("a"); }, true)
      ->OnFadeClick([&] { calls.push_back("b"); }, true);
  Frames(1);
  TapOn(panel->panel.get());  // the body is not the backdrop
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(panel->disposed());
  TapBackdrop();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(panel->disposed());
  TapBackdrop();
  EXPECT_EQ(calls.size(), 2u);

  // The last call decides: a backdrop that only calls.
  WarningPanel* keep = WarningPanel::Show("message", true);
  keep->OnFadeClick(nullptr, true)->OnFadeClick([&] { calls.push_back("c"); }, false);
  Frames(1);
  TapBackdrop();
  EXPECT_EQ(calls.back(), "c");
  EXPECT_FALSE(keep->disposed());
}

TEST_F(WarningPanelTest, ButtonsCallTheirHandlersAndCloseWhenAsked) {
  WarningPanel* panel = WarningPanel::Show("message", true);
  EXPECT_FALSE(panel->accept_button->gameObject()->activeSelf());
  int accepted = 0, cancelled = 0;
  panel->OnAccept([&] { ++accepted; }, false)
      ->OnCancel([] { throw std::runtime_error("handler failed"); })
      ->OnCancel([&] { ++cancelled; });
  EXPECT_TRUE(panel->accept_button->gameObject()->activeSelf());
  EXPECT_TRUE(panel->cancel_button->gameObject()->activeSelf());
  Frames(1);
  TapOn(panel->accept_button.get());
  TapOn(panel->accept_button.get());
  EXPECT_EQ(accepted, 2);
  EXPECT_FALSE(panel->disposed());
  // A failing handler is logged; the next one still runs and the panel closes.
  TapOn(panel->cancel_button.get());
  EXPECT_EQ(cancelled, 1);
  EXPECT_EQ(Logged(eng::log::Level::Exception, "handler failed"), 1);
  EXPECT_TRUE(panel->disposed());
  EXPECT_FALSE(panel->GetComponent<eng::CanvasGroup>()->blocksRaycasts);
}

TEST_F(WarningPanelTest, ATimedHideRunsOnUnscaledTimeAndTheObjectGoesHalfASecondLater) {
  WarningPanel* panel = WarningPanel::Show("message", true);
  eng::Handle<eng::GameObject> object = panel->gameObject();
  eng::Time::SetTimeScale(0);
  panel->HideMessage(2);
  Wait(1.9f);
  EXPECT_FALSE(panel->disposed());
  Wait(0.2f);
  EXPECT_TRUE(panel->disposed());
  EXPECT_TRUE(object);
  Wait(0.6f);
  EXPECT_FALSE(object);
}

TEST_F(WarningPanelTest, TheNoConnectionImageBlinksAndAClickOnItAccepts) {
  WarningPanel* panel = WarningPanel::ShowNoConnection();
  EXPECT_EQ(serviceCanvas()->GetChild(serviceCanvas()->childCount() - 1), &panel->transform());
  eng::Image* image = panel->image.get();
  ASSERT_TRUE(image->gameObject()->activeSelf());
  EXPECT_EQ(image->sprite, eng::Sprites::Load(WarningPanel::no_internet_sprite));
  EXPECT_EQ(panel->warning_text->text, "No internet connection");
  EXPECT_EQ(panel->accept_caption->text, "Retry");

  // Down to a quarter over a second of unscaled time and back, paused or not.
  eng::Time::SetTimeScale(0);
  float lowest = 1, highest = 0;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    lowest = std::min(lowest, image->color.a);
    highest = std::max(highest, image->color.a);
  }
  EXPECT_NEAR(lowest, 0.25f, 0.03f);
  EXPECT_NEAR(highest, 1, 0.03f);

  int retries = 0;
  TapOn(image);  // no accept handler yet: nothing to press
  EXPECT_FALSE(panel->disposed());
  panel->OnAccept([&] { ++retries; });
  Frames(1);
  TapOn(image);
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(panel->disposed());
}

TEST_F(WarningPanelTest, BeneathTheFadeOnlyTheNewestOrderedPanelShows) {
  WarningPanel* older = WarningPanel::Show("older", false);
  WarningPanel* loose = WarningPanel::Show("not ordered", false, false);
  WarningPanel* newer = WarningPanel::Show("newer", false);
  EXPECT_FALSE(older->gameObject()->activeSelf());
  EXPECT_TRUE(loose->gameObject()->activeSelf());
  EXPECT_TRUE(newer->gameObject()->activeSelf());
  EXPECT_EQ(Tesk::OrderedViewsManager::nodes().size(), 2u);

  // The newer one leaves when its object goes; the older one shows and is current again.
  newer->HideMessage();
  Wait(0.6f);
  EXPECT_TRUE(older->gameObject()->activeSelf());
  EXPECT_EQ(WarningPanel::current(), older);
  WarningPanel::Show("above", true);
  EXPECT_TRUE(older->gameObject()->activeSelf());  // above the fade: not an ordered view
  EXPECT_EQ(Tesk::OrderedViewsManager::nodes().size(), 1u);
}

using NoWarningTemplate = test::ServicePanelsTest;

TEST_F(NoWarningTemplate, ThePanelIsABareComponentThatShowsNothing) {
  WarningPanel* panel = WarningPanel::Show("message", true);
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->is_empty_template);
  EXPECT_EQ(panel->gameObject(), ServiceContainer::hostObject());
  EXPECT_EQ(
      Logged(eng::log::Level::Warning, "Agent WarningPanel has no template at path: WarningPanel"),
      1);
  EXPECT_TRUE(WarningPanel::IsShown());
  EXPECT_EQ(panel->SetTitle("t")->SetImage(nullptr, true)->OnAccept([] {})->OnFadeClick({}, true),
            panel);
  panel->HideMessage(0);  // no countdown on an empty panel
  Frames(2);
  EXPECT_TRUE(WarningPanel::IsShown());
  WarningPanel::Hide();
  EXPECT_FALSE(WarningPanel::IsShown());
  Frames(1);
  EXPECT_EQ(ServiceContainer::hostObject()->GetComponent<WarningPanel>(), nullptr);
}

}  // namespace
