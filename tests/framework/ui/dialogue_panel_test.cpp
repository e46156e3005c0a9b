#include "framework/ui/dialogue_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/pause_manager.h"
#include "framework/services/ads_interop.h"
#include "framework/ui/ordered_scene_object.h"
#include "framework/ui/pause_panel.h"
#include "framework/ui/pointer_click_handler.h"
#include "service_panels_fixture.h"

namespace {

using Tesk::DialoguePanel;
using Tesk::PauseManager;
using Tesk::PausePanel;

constexpr float kFrame = 0.02f;  // the fixture's virtual frame, seconds

struct DialoguePanelTest : test::ServicePanelsTest {
  // A full-screen blocker and a 200 x 100 body over it, built inactive as a scene would be,
  // or with the parts set after the panel was made.
  template <class Panel = DialoguePanel>
  Panel* Build(bool built_inactive = true) {
    auto* root = eng::GameObject::Create("Dialogue", serviceCanvas());
    root->SetActive(!built_inactive);
    root->AddComponent<eng::RectTransform>()->Stretch();
    auto* blocker = eng::GameObject::Create("Blocker", &root->transform());
    blocker->AddComponent<eng::RectTransform>()->Stretch();
    blocker->AddComponent<eng::Image>()->color = {0, 0, 0, 0.5f};
    eng::RectTransform* body = Part("Body", &root->transform(), {0, 0}, {200, 100});
    body->gameObject()->AddComponent<eng::Image>();
    auto* panel = root->AddComponent<Panel>();
    panel->panel = body;
    panel->blocker = blocker;
    panel->OnVisibleChanged.Add([this](bool shown) { shown_events.push_back(shown); });
    root->SetActive(true);
    return panel;
  }
  static bool BodyShown(const DialoguePanel* p) { return p->panel->gameObject()->activeSelf(); }
  static bool BlockerShown(const DialoguePanel* p) { return p->blocker->activeSelf(); }
  static float Scale(const DialoguePanel* p) { return p->panel->transform().localScale().x; }
  void PressEscape() {
    eng::Input::PushKey(eng::Input::Escape(), true);
    Frames(1);
    eng::Input::PushKey(eng::Input::Escape(), false);
    Frames(1);
  }

  std::vector<bool> shown_events;
};

TEST_F(DialoguePanelTest, APanelStartsHiddenOnItsFirstFrameUnlessCodeShowedItFirst) {
  DialoguePanel* panel = Build();
  ASSERT_TRUE(BodyShown(panel));  // as laid out, until its first frame
  Frames(1);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_FALSE(BodyShown(panel));
  EXPECT_FALSE(BlockerShown(panel));
  EXPECT_EQ(Scale(panel), 0);
  EXPECT_EQ(shown_events, std::vector<bool>{false});
  // The blocker found no click handler of its own and was given one.
  EXPECT_EQ(panel->blockerHandler(), panel->blocker->GetComponent<Tesk::PointerClickHandler>());

  DialoguePanel* shown = Build();
  shown->ShowPanel(true, false);
  Frames(1);
  EXPECT_TRUE(shown->isVisible());
  EXPECT_TRUE(BodyShown(shown));
  EXPECT_EQ(Scale(shown), 1);
}

// The body scales over 0.2 s of unscaled time, paused game or not; a blocker click is ignored
// until the animation and one more frame have passed, then closes the panel with animation.
TEST_F(DialoguePanelTest, TheAnimationRunsOnUnscaledTimeAndTheBlockerWaitsForIt) {
  DialoguePanel* panel = Build();
  Frames(1);
  shown_events.clear();
  eng::Time::SetTimeScale(0);
  panel->ShowPanel(true);
  EXPECT_FLOAT_EQ(panel->timeAllowBlocker(),
                  eng::Time::unscaledTime() + 0.2f + eng::Time::unscaledDeltaTime());
  EXPECT_TRUE(BodyShown(panel));
  EXPECT_TRUE(BlockerShown(panel));
  EXPECT_EQ(shown_events, std::vector<bool>{true});
  Frames(4);
  EXPECT_GT(Scale(panel), 0.2f);
  EXPECT_LT(Scale(panel), 1);
  TapBackdrop();  // 0.12 s in: ignored
  EXPECT_TRUE(panel->isVisible());
  Frames(int(0.2f / kFrame));
  EXPECT_EQ(Scale(panel), 1);
  TapOn(panel->panel.get());  // the body is not the blocker
  EXPECT_TRUE(panel->isVisible());

  TapBackdrop();
  EXPECT_FALSE(panel->isVisible());
  Frames(2);
  EXPECT_TRUE(BodyShown(panel));  // still scaling out
  EXPECT_LT(Scale(panel), 1);
  Frames(int(0.2f / kFrame));
  EXPECT_EQ(Scale(panel), 0);
  EXPECT_FALSE(BodyShown(panel));
  EXPECT_FALSE(BlockerShown(panel));
  EXPECT_EQ(shown_events, (std::vector<bool>{true, false}));

  // Showing again during the way out turns it round; the late end does not hide it.
  panel->ShowPanel(true);
  Frames(3);
  panel->ShowPanel(false);
  Frames(2);
  panel->TogglePanel();
  Frames(int(0.4f / kFrame));
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(BodyShown(panel));
  EXPECT_EQ(Scale(panel), 1);
}

// Listed with the ordered views while shown: covered, it hides with animation and stays
// hidden; one that does not mind covers only goes away and comes back with the cover.
TEST_F(DialoguePanelTest, AnotherOrderedViewCoversAPanelWithExternalLinks) {
  for (bool disable_on_overlap : {true, false}) {
    SCOPED_TRACE(disable_on_overlap);
    DialoguePanel* panel = Build();
    panel->contains_external_links = true;
    panel->order_of_view = 3;
    panel->disable_on_overlap_view = disable_on_overlap;
    Frames(1);
    EXPECT_TRUE(Tesk::OrderedViewsManager::nodes().empty());
    panel->ShowPanel(true);
    Frames(int(0.3f / kFrame));
    ASSERT_EQ(Tesk::OrderedViewsManager::nodes().size(), 1u);
    EXPECT_EQ(Tesk::OrderedViewsManager::topNode()->order, 3);

    auto* cover = eng::GameObject::Create("Cover");
    cover->SetActive(false);
    cover->AddComponent<Tesk::OrderedSceneObject>()->order = 4;
    cover->SetActive(true);
    Frames(int(0.3f / kFrame));
    EXPECT_FALSE(BodyShown(panel));
    EXPECT_EQ(panel->isVisible(), !disable_on_overlap);

    eng::DestroyImmediate(cover);
    Frames(1);
    EXPECT_EQ(BodyShown(panel), !disable_on_overlap);
    panel->ShowPanel(false, false);
    EXPECT_TRUE(Tesk::OrderedViewsManager::nodes().empty());
    eng::DestroyImmediate(panel->gameObject());
  }
}

struct PausePanelTest : DialoguePanelTest {
  void TearDown() override {
    Tesk::ADS::Core::AdsInterop::set_isFullscreenAdVisible(false);
    DialoguePanelTest::TearDown();
  }
};

// The panel follows the pause, Escape toggles the pause and a blocker click resumes; while
// shown the screen never sleeps.
TEST_F(PausePanelTest, ThePanelFollowsThePauseEscapeAndTheBlocker) {
  PausePanel* panel = Build<PausePanel>();
  Frames(1);
  EXPECT_FALSE(panel->isVisible());
  int sleep_before = eng::Application::sleepTimeout();
  ASSERT_NE(sleep_before, -1);

  PauseManager::SetPause(true);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(eng::Application::sleepTimeout(), -1);
  Frames(int(0.3f / kFrame));
  EXPECT_EQ(Scale(panel), 1);
  PressEscape();
  EXPECT_FALSE(PauseManager::IsPaused());
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(eng::Application::sleepTimeout(), sleep_before);
  PressEscape();
  EXPECT_TRUE(PauseManager::IsPaused());
  EXPECT_TRUE(panel->isVisible());
  Frames(int(0.3f / kFrame));
  TapBackdrop();
  EXPECT_FALSE(PauseManager::IsPaused());
  EXPECT_FALSE(panel->isVisible());

  // A full-screen ad pauses the game without the panel.
  Tesk::ADS::Core::AdsInterop::set_isFullscreenAdVisible(true);
  PauseManager::SetPause(true);
  EXPECT_FALSE(panel->isVisible());
  PauseManager::SetPause(false);
  Tesk::ADS::Core::AdsInterop::set_isFullscreenAdVisible(false);

  // Without Escape the key does nothing.
  panel->set_enabled(false);
  panel->show_on_esc = false;
  panel->set_enabled(true);
  PressEscape();
  EXPECT_FALSE(PauseManager::IsPaused());
}

TEST_F(PausePanelTest, APanelMadeWhilePausedShowsAndDisablingItResumes) {
  PausePanel* panel = nullptr;
  for (bool built_inactive : {true, false}) {
    SCOPED_TRACE(built_inactive ? "built inactive" : "parts set after");
    PausePanel* idle = Build<PausePanel>(built_inactive);
    Frames(1);
    EXPECT_FALSE(BodyShown(idle));  // not paused
    EXPECT_FALSE(BlockerShown(idle));
    eng::DestroyImmediate(idle->gameObject());

    PauseManager::SetPause(true);
    panel = Build<PausePanel>(built_inactive);
    Frames(1);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(BodyShown(panel));
    EXPECT_TRUE(BlockerShown(panel));
    EXPECT_EQ(Scale(panel), 1);
    EXPECT_EQ(eng::Application::sleepTimeout(), -1);
    Frames(int(0.3f / kFrame));
    TapBackdrop();
    EXPECT_FALSE(PauseManager::IsPaused());
    Frames(int(0.3f / kFrame));
    EXPECT_FALSE(BodyShown(panel));
    if (built_inactive) eng::DestroyImmediate(panel->gameObject());
  }

  PauseManager::SetPause(true);
  panel->set_enabled(false);
  EXPECT_FALSE(PauseManager::IsPaused());
  EXPECT_NE(eng::Application::sleepTimeout(), -1);
  Frames(int(0.3f / kFrame));
  EXPECT_FALSE(BodyShown(panel));
  // Disabled, it no longer follows the pause.
  PauseManager::SetPause(true);
  EXPECT_FALSE(panel->isVisible());
  PauseManager::SetPause(false);
}

TEST_F(PausePanelTest, TheBackgroundPausesOnlyWhenTheApplicationPauseIsNotIgnored) {
  PauseManager::StaticAwake();
  PausePanel* panel = Build<PausePanel>();
  Frames(1);
  eng::Input::PushBackground(true);
  Frames(1);
  eng::Input::PushBackground(false);
  Frames(1);
  EXPECT_FALSE(PauseManager::IsPaused());  // paused in the background, resumed back

  panel->IgnoreApplicationPause(false);
  eng::Input::PushBackground(true);
  Frames(1);
  eng::Input::PushBackground(false);
  Frames(1);
  EXPECT_TRUE(PauseManager::IsPaused());  // the panel's pause is the game's: it stays
  EXPECT_TRUE(panel->isVisible());
}

}  // namespace
