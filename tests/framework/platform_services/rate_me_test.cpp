/*
 * Plays through the rate-me dialog by calling RateMeModule's static functions and the click events
 * of its star, rate and close scripts, then checks the counters, the log and the widgets. The
 * module's state and the preferences are shared by everything in a test, so NextRun is what
 * separates a value held in memory from one that was stored. A showing has to come before a star,
 * and a star before the rate button or the close, because each step decides what the next one
 * counts. The store page is never opened: a log line with its address stands for it, so opening
 * twice shows up as a count of two.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/core/language.h"
#include "framework/platform_services/rate_me_base_offer.h"
#include "framework/platform_services/rate_me_close_button.h"
#include "framework/platform_services/rate_me_module.h"
#include "framework/platform_services/rate_me_panel_script.h"
#include "framework/platform_services/rate_me_rate_button.h"
#include "framework/platform_services/rate_me_star_script.h"
#include "support/engine_fixture.h"

namespace {

using namespace Tesk::RateMePlugin;
using State = RateMeModule::DialogState;
using Level = eng::log::Level;

// Ends in the same identity that Started sets; if the two differ, every count of opened store
// pages is 0.
constexpr const char* kStorePage = "market://details?id=com.example.kick";

// Headless (the store page is logged, not opened) with an assets folder of its own.
struct RateMeTest : test::EngineTest {
  void Configure(eng::EngineOptions& o) override { o.headless = true; }
  void Started() override {
    eng::Application::SetIdentity("com.example.kick", "1.0");
    assets_ = dataDir() + "/assets";
    std::filesystem::create_directories(assets_);
    // The folder exists but holds no text at this point, which lets a test see the missing-prompt
    // error first and call WriteText later.
    eng::Paths::SetAssetsPath(assets_);
  }
  // The third argument is true, so no RateMeCanvas template has to be registered. A failed ASSERT
  // here leaves only this helper, and the calling test runs on.
  void Show() { ASSERT_TRUE(RateMeModule::ShowDialogue(true, true, true)); }
  // Frames of `seconds` of the virtual clock.
  void Seconds(float seconds) { Frames(int(seconds / 0.02f + 0.5f)); }
  void WriteText(const std::string& text) {
    std::filesystem::create_directories(assets_ + "/text/RateMeModuleRes");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next line of a test reads it.
    std::ofstream(assets_ + "/text/RateMeModuleRes/RateMeText.txt") << text;
  }
  std::string assets_;
};

TEST_F(RateMeTest, CountersAreStoredAtOnceAndKeptForTheNextRun) {
  Show();
  RateMeModule::OnDialogClosed();
  EXPECT_EQ(RateMeModule::countOfCloseDialog(), 1);
  EXPECT_EQ(eng::Prefs::GetInt("RateMeModule:closed"), 1);
  Frames(1);
  EXPECT_FALSE(eng::Prefs::Dirty());  // flushed on the next frame

  // From here on the count can no longer come from the showing above; it has to be read back from
  // the preferences.
  NextRun();
  EXPECT_EQ(RateMeModule::countOfCloseDialog(), 1);
  Show();
  // The rate button counts according to the star chosen before it. With a negative star it adds a
  // negative review and leaves the close count at 1.
  RateMeModule::OnRateStarClicked(false, 0);
  RateMeModule::OnRateButtonClicked();
  EXPECT_EQ(RateMeModule::countOfNegativeReview(), 1);
  NextRun();
  EXPECT_EQ(RateMeModule::countOfNegativeReview(), 1);
  EXPECT_EQ(RateMeModule::countOfCloseDialog(), 1);
  // One close and one negative review together do not use up the evaluation.
  EXPECT_TRUE(RateMeModule::IsValidEvaluation());
}

// Counted from 0 with a warning, whatever else was stored.
TEST_F(RateMeTest, AStoredCounterThatIsNotACountIsReadAsNone) {
  const struct {
    const char* stored;  // as text, or null for a float
    int read;
  } cases[] = {{"lots", 0}, {"", 0}, {"-4", 0}, {"2x", 0}, {nullptr, 0}, {"2", 2}};
  // The value is written before NextRun, so the module meets it as something left by an earlier
  // run.
  for (const auto& c : cases) {
    if (c.stored)
      eng::Prefs::SetString("RateMeModule:negative", c.stored);
    else
      eng::Prefs::SetFloat("RateMeModule:negative", 2.5f);
    NextRun();
    // Logged counts over all collected lines, so without this the warnings of earlier cases would
    // add up.
    lines.clear();
    EXPECT_EQ(RateMeModule::countOfNegativeReview(), c.read) << (c.stored ? c.stored : "2.5");
    // Read 0 can double as the sign for a warning because no case stores a proper 0: the text "2"
    // gives 2 and no warning, the other five give 0 and one warning each.
    EXPECT_EQ(Logged(Level::Warning, "RateMeModule:negative"), c.read == 0 ? 1 : 0);
  }
}

TEST_F(RateMeTest, ThreeClosesEndTheEvaluationForGood) {
  // The evaluation is checked with 0, 1 and 2 closes stored and must still be valid; the third
  // close is the one that ends it.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(RateMeModule::IsValidEvaluation()) << i;
    Show();
    RateMeModule::OnDialogClosed();
    NextRun();
  }
  EXPECT_FALSE(RateMeModule::IsValidEvaluation());
  // A million seconds is far beyond the 60 second wait, so the refusal can only come from the
  // limit.
  EXPECT_FALSE(RateMeModule::CanShow(1e6f));
  EXPECT_FALSE(RateMeModule::ShowDialogue(true));
  // Scenes returns a reference, so the list is a member that lives as long as the offer. It names
  // "Menu", which means the refusal below is not about the scene.
  struct Offer : RataMeBaseOffer {
    std::vector<std::string> scenes{"Menu"};
    std::string OfferScene() override { return "RateMeScene"; }
    const std::vector<std::string>& Scenes() override { return scenes; }
  } offer;
  EXPECT_FALSE(offer.CanBeShown("Menu"));
  // The module and the offer were both asked after the limit was reached, yet the warning stands
  // in the log once.
  EXPECT_EQ(Logged(Level::Warning,
                   "Rate me dialogue display limits exceeded. Clear Player prefs "
                   "to reset limits."),
            1);
}

TEST_F(RateMeTest, CanShowWaitsTheIntervalAfterAShowingAndNeedsTheNetwork) {
  const float start = eng::Time::unscaledTime();
  EXPECT_TRUE(RateMeModule::CanShow(start + 0.01f));
  Show();
  RateMeModule::ShowDialogue(false);
  // Despite its name this is the moment the wait ends, not the moment of the showing: hidden at 10
  // s, it reads 70.
  const float until = RateMeModule::lastDialogTime();
  EXPECT_FLOAT_EQ(until, eng::Time::unscaledTime() + 60);
  // The comparison is strict. At exactly `until` the dialog is still refused, and 0.01 s later it
  // is allowed.
  EXPECT_FALSE(RateMeModule::CanShow(until));
  EXPECT_FALSE(RateMeModule::ShowDialogue(true));  // the delay applies unless ignored
  EXPECT_TRUE(RateMeModule::CanShow(until + 0.01f));
  eng::Application::SetOffline(true);
  // The same time was accepted two lines above, so only the lost network can make the difference.
  EXPECT_FALSE(RateMeModule::CanShow(until + 0.01f));
}

// Five stars left to right; the press of one lights it and those left of it, and makes the
// rate button usable.
TEST_F(RateMeTest, StarsLightByPositionAndTheRateButtonWaitsForOne) {
  auto* panel = eng::GameObject::Create("Panel");
  std::vector<StarScript*> stars;
  std::vector<eng::Image*> images;
  for (int i = 0; i < 5; ++i) {
    auto* go = eng::GameObject::Create("Star", &panel->transform());
    // Puts the stars at x = -2, -1, 0, 1, 2. Position decides which ones light, so the order of
    // creation alone would not be enough.
    go->transform().SetPosition({float(i) - 2, 0, 0});
    images.push_back(go->AddComponent<eng::Image>());
    stars.push_back(go->AddComponent<StarScript>());
    // Stars 3 and 4 are the positive ones, so pressing star 2 below lights three and still gives a
    // negative answer.
    stars.back()->positive = i >= 3;
  }
  auto* rate = eng::GameObject::Create("Rate", &panel->transform());
  rate->AddComponent<eng::Button>();
  auto* rate_button = rate->AddComponent<RateButtonScript>();
  EXPECT_FALSE(rate_button->usable());
  Show();
  // Draws the row as text: only an alpha of exactly 1 counts as lit. Pressing star 2 at x = 0
  // lights x = -2, -1 and 0, which reads "***..".
  auto lit = [&] {
    std::string out;
    for (auto* image : images) out += image->color.a == 1 ? '*' : '.';
    return out;
  };
  EXPECT_EQ(lit(), ".....");
  stars[2]->Press();
  EXPECT_EQ(lit(), "***..");
  EXPECT_TRUE(rate_button->usable());
  EXPECT_FALSE(RateMeModule::positive());
  stars[4]->Press();
  EXPECT_EQ(lit(), "*****");
  EXPECT_TRUE(RateMeModule::positive());
  // A press sets the whole row anew, so going from the last star back to the first dims the other
  // four again.
  stars[0]->Press();
  EXPECT_EQ(lit(), "*....");
  EXPECT_FLOAT_EQ(images[1]->color.a, StarScript::dim_alpha);
  // The last star pressed was star 0, so that choice counts and not the positive one before it.
  rate->GetComponent<eng::Button>()->Press();  // a negative answer
  EXPECT_EQ(RateMeModule::countOfNegativeReview(), 1);
  EXPECT_FALSE(RateMeModule::IsVisible());
}

// A positive star opens the review a second later unless the player answers first; either way
// it opens once and counts once, and the dialog ends with a positive answer.
TEST_F(RateMeTest, APositiveStarOpensTheReviewOnceAfterASecondOrAtTheAnswer) {
  // A null `answer` means the player does nothing. The lambdas capture nothing, which is what lets
  // them convert to plain function pointers.
  const struct {
    const char* then;
    void (*answer)();
  } cases[] = {{"nothing", nullptr},
               {"rate", [] { RateButtonScript::OnRateClicked().Invoke(); }},
               {"close", [] { CloseButton::OnClose().Invoke(); }}};
  for (const auto& c : cases) {
    NextRun();
    lines.clear();
    int closed = 0, closed_positive = 0;
    RateMeModule::AddCloseHandler([&](bool positive) {
      ++closed;
      // Adds 1 for true, so both counters at 1 mean a single close that was positive, while 2 and
      // 1 would reveal an extra negative one.
      closed_positive += positive;
    });
    Show();
    StarScript::OnStarClicked().Invoke(true, 0);
    // 25 frames of 0.02 s, half of the delay, so the review is still pending when the answer
    // comes.
    Seconds(0.5f);
    EXPECT_EQ(Logged(Level::Info, kStorePage), 0) << c.then;
    if (c.answer) c.answer();
    // Goes on to 2.5 s in all, well past the delay, so a review still pending after an early
    // answer would open a second time and be counted.
    Seconds(2);
    EXPECT_EQ(Logged(Level::Info, kStorePage), 1) << c.then;
    EXPECT_EQ(RateMeModule::countOfPositiveReview(), 1) << c.then;
    // Closing after a positive star is counted as a positive review and not as a close.
    EXPECT_EQ(RateMeModule::countOfCloseDialog(), 0) << c.then;
    EXPECT_EQ(closed, 1) << c.then;
    EXPECT_EQ(closed_positive, 1) << c.then;
    EXPECT_FALSE(RateMeModule::IsVisible()) << c.then;
    EXPECT_FALSE(RateMeModule::IsValidEvaluation()) << c.then;
    // The positive review has ended the evaluation, and it is stored. Unless it is deleted, Show
    // in the next case would be refused even after NextRun.
    eng::Prefs::DeleteAll();
  }
}

TEST_F(RateMeTest, ANegativeStarAndCloseCountAClose) {
  Show();
  StarScript::OnStarClicked().Invoke(true, 0);
  StarScript::OnStarClicked().Invoke(false, 0);  // changing to a negative star cancels the review
  CloseButton::OnClose().Invoke();
  CloseButton::OnClose().Invoke();  // a second click of the ended dialog counts nothing
  // Waits past the one second delay; a review that the negative star had failed to cancel would
  // open in this time.
  Seconds(2);
  EXPECT_EQ(RateMeModule::countOfCloseDialog(), 1);
  EXPECT_EQ(RateMeModule::countOfNegativeReview(), 0);
  EXPECT_EQ(RateMeModule::countOfPositiveReview(), 0);
  EXPECT_EQ(Logged(Level::Info, kStorePage), 0);
  EXPECT_EQ(
      RateMeModule::Dump(),
      (nlohmann::json{
          {"valid", true}, {"closed", 1}, {"negative", 0}, {"positive", 0}, {"shown", false}}));
}

TEST_F(RateMeTest, ThePromptIsTheLanguagesLineElseTheEnglishOne) {
  // The German line ends in \r\n and the expected text has no \r, so both kinds of line end are
  // covered.
  const std::string text = "German:Wie gefällt dir das Spiel?\r\nHindi\nEnglish:How is it?\n";
  const struct {
    const char* language;
    const char* expected;
  } cases[] = {{"German", "Wie gefällt dir das Spiel?"},
               {"English", "How is it?"},
               {"Hindi", "How is it?"},  // a line of the name alone has no text
               {"French", "How is it?"}};
  for (const auto& c : cases)
    EXPECT_EQ(RateMeModule::FindLocalisedText(text, c.language), c.expected) << c.language;

  // The English line has no text either, so nothing is left to fall back on. The error names the
  // language asked for, and its count of 1 shows that the French case in the loop, which found
  // English, logged none.
  EXPECT_EQ(RateMeModule::FindLocalisedText("German:Hallo\nEnglish", "French"), "");
  EXPECT_EQ(Logged(Level::Error, "RateMeText have no text for French language."), 1);

  EXPECT_EQ(RateMeModule::GetLocalisedText(), "");
  EXPECT_EQ(Logged(Level::Error, "RateMeText not found in Resources/RateMeModuleRes/ directory."),
            1);
  WriteText(text);
  EXPECT_EQ(RateMeModule::GetLocalisedText(), "How is it?");  // no language chosen: English
}

// The shipped prompt speaks every language of the product, each in its own words.
TEST(RateMeText, TheShippedPromptHasALineForEveryLanguage) {
  // The variable names the assets folder; without it "assets" is looked up from the working
  // directory.
  const char* shipped = std::getenv("FIELDSHOT_ASSETS");
  std::ifstream in(std::string(shipped ? shipped : "assets") +
                   "/text/RateMeModuleRes/RateMeText.txt");
  ASSERT_TRUE(in);
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string english = RateMeModule::FindLocalisedText(text, "English");
  EXPECT_FALSE(english.empty());
  for (const auto& entry : Tesk::EnumNames<Languages::Language>::entries) {
    if (entry.value == Languages::Language::None || entry.value == Languages::Language::English)
      continue;
    // A language without a line gets the English text, so equality with it exposes the gap. A line
    // that merely copies the English one fails here as well.
    EXPECT_NE(RateMeModule::FindLocalisedText(text, entry.name), english) << entry.name;
  }
}

// The prompt shows silent when no voice exists, and the stand-alone panel needs its template.
TEST_F(RateMeTest, AMissingVoiceIsSilenceAndAMissingPanelTemplateRefusesThePanel) {
  EXPECT_EQ(RateMeModule::GetLocalisedAudio(), nullptr);
  // Each of the two calls misses its sound and logs one warning, hence 2, and neither may be
  // logged as an error.
  RateMeModule::PlaySound(true);
  RateMeModule::PlaySound(false);
  EXPECT_EQ(Logged(Level::Warning, "Sound rateme_"), 2);
  EXPECT_EQ(Logged(Level::Error, "Sound"), 0);

  // With false as the third argument the panel is built from the template instead of coming with a
  // scene, and that template is not registered yet.
  EXPECT_FALSE(RateMeModule::ShowDialogue(true, true, false));
  EXPECT_EQ(Logged(Level::Error, "RateMeCanvas not found in Resources/RateMeModuleRes/"), 1);
  EXPECT_FALSE(RateMeModule::IsVisible());

  eng::Templates::Register("RateMeModuleRes/RateMeCanvas", [](eng::Transform* parent) {
    return eng::GameObject::Create("RateMeCanvas", parent);
  });
  ASSERT_TRUE(RateMeModule::ShowDialogue(true, true, false));
  ASSERT_NE(RateMeModule::panel(), nullptr);
  EXPECT_TRUE(RateMeModule::panel()->activeSelf());
  EXPECT_EQ(RateMeModule::dialogState(), State::ShowPanelOnly);
  // Hiding switches the panel off but keeps the object, so panel() can still be asked afterwards.
  RateMeModule::ShowDialogue(false);
  EXPECT_FALSE(RateMeModule::panel()->activeSelf());
}

// The offer route shows the dialog with its scene and lets the change go on when it ends.
TEST_F(RateMeTest, TheOfferCompletesWhenTheDialogEnds) {
  struct Offer : RataMeBaseOffer {
    int completed = 0;
    std::vector<std::string> scenes{"Menu"};
    std::string OfferScene() override { return "RateMeScene"; }
    const std::vector<std::string>& Scenes() override { return scenes; }
    void OnComplete() override { ++completed; }
  } offer;
  EXPECT_EQ(offer.priority(), 50);
  EXPECT_TRUE(offer.allowOnSameScene);
  EXPECT_TRUE(offer.CanBeShown("Menu"));
  EXPECT_FALSE(offer.CanBeShown("Playground"));
  EXPECT_EQ(offer.OnShow("Menu"), Tesk::SceneManagement::OfferReply::ShownNoAds);
  EXPECT_EQ(RateMeModule::dialogState(), State::ShowWithScene);
  // The click reaches the offer through the module: the dialog ends, and the end of the dialog
  // calls OnComplete.
  CloseButton::OnClose().Invoke();
  EXPECT_EQ(offer.completed, 1);
  EXPECT_FALSE(RateMeModule::IsVisible());
  Show();
  CloseButton::OnClose().Invoke();  // a later dialog of another route is not the offer's
  EXPECT_EQ(offer.completed, 1);
}

// The panel fades its background in over a second of real time and hides with the ordered
// views by its scale.
TEST_F(RateMeTest, ThePanelFadesItsBackgroundInAndFollowsTheOrderedViews) {
  auto* go = eng::GameObject::Create("Panel");
  // Both components are added while the object is inactive, so activation finds the image and the
  // script together.
  go->SetActive(false);
  auto* background = go->AddComponent<eng::Image>();
  auto* panel = go->AddComponent<PanelScript>();
  go->SetActive(true);
  EXPECT_EQ(background->color.a, 0);
  Seconds(0.5f);
  EXPECT_GT(background->color.a, 0.1f);
  EXPECT_LT(background->color.a, PanelScript::target_alpha);
  // 0.5 s and 0.6 s make 1.1 s, just past the fade, so the alpha must have stopped at its target
  // and not run beyond it.
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(background->color.a, PanelScript::target_alpha);
  panel->OnVisibilityChanged(false);
  EXPECT_EQ(go->transform().localScale().x, 0);
  panel->OnVisibilityChanged(true);
  EXPECT_EQ(go->transform().localScale().x, 1);
}

}  // namespace
