/*
 * Checks the ready-made warning panels and the progress ring: their wording by device language,
 * their animation and how they close. The tests open panels through the static Show calls, run
 * frames so that the animations move, and read the results from the parts the template wired up.
 * The language override and the time scale outlive a single panel, so the language is chosen
 * before a panel opens and the override is cleared after each test. Panels also affect each other,
 * because a preset may return the one already shown, so some tests hide a panel before asking for
 * the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "framework/localization/languages.h"
#include "framework/ui/endless_rotation.h"
#include "service_panels_fixture.h"

namespace {

using Tesk::EndlessRotation;
using Tesk::WarningPanel;

struct WarningPresetsTest : test::ServicePanelsTest {
  void Started() override {
    ServicePanelsTest::Started();
    RegisterWarningPanel();
  }
  void TearDown() override {
    // Without this, a test that ends in Russian would leave its language to the next one, which
    // may expect the English text.
    Languages::SetDeviceLanguageOverride(std::nullopt);
    ServicePanelsTest::TearDown();
  }
};

TEST_F(WarningPresetsTest, PleaseWaitReadsInTheLanguageRunsTheIndicatorAndTheBackdropClosesIt) {
  const struct {
    const char* language;
    const char* text;
  } cases[] = {{"Polish", "Proszę czekać"},
               {"Arabic", "ارجوك انتظر"},
               {"Russian", "Пожалуйста, подождите"},
               {"Japanese", "Please wait"}};  // not in the built-in list: the English text
  for (const auto& c : cases) {
    Languages::SetDeviceLanguageOverride(c.language);
    WarningPanel* panel = WarningPanel::ShowPleaseWait();
    EXPECT_EQ(panel->warning_text->text, c.text) << c.language;
    eng::Image* ring = panel->process_indicator.get();
    ASSERT_TRUE(ring->gameObject()->activeInHierarchy());
    EXPECT_TRUE(panel->endlessProgressRunning());
    ASSERT_NE(ring->GetComponent<EndlessRotation>(), nullptr);

    // Paused or not, the ring fills and empties and turns.
    eng::Time::SetTimeScale(0);
    float angle = ring->transform().localRotation();
    // The start values are the wrong way round on purpose, so the first sample replaces both: a
    // first fill of 0.3 sets lowest and highest to 0.3.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 130; ++i) {
      Frames(1);
      lowest = std::min(lowest, ring->fillAmount);
      highest = std::max(highest, ring->fillAmount);
    }
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);
    EXPECT_NE(ring->transform().localRotation(), angle);
    // Put back inside the loop, so the next language starts with time running and not paused.
    eng::Time::SetTimeScale(1);

    TapBackdrop();
    EXPECT_TRUE(panel->disposed()) << c.language;
  }
}

TEST_F(WarningPresetsTest, AFixedProgressStopsTheEndlessIndicatorAndHidingStopsIt) {
  WarningPanel* panel = WarningPanel::Show("loading", true)->SetEndlessProgress();
  panel->SetEndlessProgress();  // once running, a second call adds nothing
  eng::Image* ring = panel->process_indicator.get();
  // Hidden and shown again (as beneath another view), the ring still moves.
  panel->gameObject()->SetActive(false);
  Frames(1);
  panel->gameObject()->SetActive(true);
  // Taken after the panel is active again, so a change over the next three frames proves that the
  // ring survived being hidden.
  float fill = ring->fillAmount;
  Frames(3);
  EXPECT_NE(ring->fillAmount, fill);
  panel->SetProgress(0.4f);
  EXPECT_FALSE(panel->endlessProgressRunning());
  // These frames give a routine that was still alive the chance to move the fill away from 0.4,
  // and let the rotation component go before it is looked for.
  Frames(3);
  EXPECT_EQ(ring->GetComponent<EndlessRotation>(), nullptr);
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.4f);  // no longer moved by the endless routine
  // The angle goes back to zero and does not stay where the turning stopped.
  EXPECT_EQ(ring->transform().localRotation(), 0);
  // Progress is limited to the range up to 1, so 7 reads as a full ring.
  panel->SetProgress(7);
  EXPECT_FLOAT_EQ(ring->fillAmount, 1);

  // With false the ring fills and empties without turning: the routine runs, but no rotation
  // component is added.
  panel->SetEndlessProgress(false);
  EXPECT_TRUE(panel->endlessProgressRunning());
  EXPECT_EQ(ring->GetComponent<EndlessRotation>(), nullptr);
  panel->HideProgressIndicator();
  EXPECT_FALSE(panel->endlessProgressRunning());
  EXPECT_FALSE(ring->gameObject()->activeSelf());
  // The other routines of the panel, the blinking image, go on.
  panel->SetImage(nullptr, true);
  // Hiding the ring a second time is allowed and must stop only the ring's own routine, hence the
  // look at the image's alpha afterwards.
  panel->HideProgressIndicator();
  float alpha = panel->image->color.a;
  Frames(10);
  EXPECT_NE(panel->image->color.a, alpha);
}

TEST_F(WarningPresetsTest, TryLaterReusesAShownPanelAndSpeaksRussianOrEnglish) {
  WarningPanel* shown = WarningPanel::Show("busy", true);
  // While a panel is shown the preset returns that one and leaves its text alone, so "busy" stays.
  EXPECT_EQ(WarningPanel::ShowWarningTryLater(), shown);
  EXPECT_EQ(shown->warning_text->text, "busy");
  // Needed for the next call to open a new panel. No frame runs in between, so the old object
  // still exists and the two pointers can be compared.
  shown->HideMessage();

  WarningPanel* panel = WarningPanel::ShowWarningTryLater();
  EXPECT_NE(panel, shown);
  EXPECT_EQ(panel->warning_text->text, "Oh, something broken. Please try again later.");
  // If this panel stayed open, the next call would return it with its English text, whatever the
  // language.
  panel->HideMessage();
  Languages::SetDeviceLanguageOverride("Russian");
  EXPECT_EQ(WarningPanel::ShowWarningTryLater()->warning_text->text,
            "Ой, что-то сломалось. Пожалуйста, повторите попытку позже.");
}

TEST_F(WarningPresetsTest, TheUpdatePanelHasItsTitleAndAcceptCloses) {
  WarningPanel* panel = WarningPanel::ShowUpdateApplication();
  EXPECT_EQ(panel->title_text->text, "Update is available!");
  EXPECT_EQ(panel->warning_text->text, "Please update!");
  EXPECT_TRUE(panel->layerAboveFade());
  Frames(1);
  // The test adds no accept handler, so the closing comes from the preset itself.
  TapOn(panel->accept_button.get());
  EXPECT_TRUE(panel->disposed());

  Languages::SetDeviceLanguageOverride("Russian");
  panel = WarningPanel::ShowUpdateApplication();
  EXPECT_EQ(panel->title_text->text, "Вышло важное обновление!");
  EXPECT_EQ(panel->warning_text->text, "Пожалуйста, обновите игру!");
}

}  // namespace
