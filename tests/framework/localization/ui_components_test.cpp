/*
 * Drives the localized interface parts on live objects: texts that follow the language, toggles
 * and a button that choose or show it, and the sliding panel around them. The tests load the texts
 * first, build objects by hand, then change the language and look at what the parts show. Parts
 * that need their fields on waking are added to a switched-off object, filled in, and only then
 * switched on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/localization/init_localization.h"
#include "framework/localization/lang_button.h"
#include "framework/localization/lang_toggle.h"
#include "framework/localization/language_text.h"
#include "framework/localization/language_text_key.h"
#include "framework/localization/sliding_panel.h"
#include "localization_fixture.h"

namespace {

using Languages::Language;
using namespace Tesk::Localization;

class UiComponentsTest : public test::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    setenv("LANG", "en_US", 1);
    settings().locale_text_format = uint8_t(Tesk::TextFormat::JsonSingleRoot);
    WriteAsset("LanguageText/Textenglish.json",
               R"({"data":[{"key":"play_btn","text":"Play"},{"key":"quit","text":"Quit"}]})");
    WriteAsset("LanguageText/Textrussian.json",
               R"({"data":[{"key":"play_btn","text":"Играть"},{"key":"quit","text":"Выход"}]})");
  }
  // Three frames let the built-in table arrive, so parts made afterwards find their texts ready.
  void StartUp() {
    Tesk::InitLocalization::Init();
    Frames(3);
  }
  eng::Text* TextObject(const char* name, const char* authored = "") {
    auto* go = eng::GameObject::Create(name);
    go->AddComponent<eng::RectTransform>();
    auto* text = go->AddComponent<eng::Text>();
    text->text = authored;
    return text;
  }
  const eng::Sprite* MakeSprite(const char* name) {
    // The parts hold bare pointers, so the fixture owns the sprites until the test ends. Each sits
    // in its own allocation and keeps its address when the vector grows.
    sprites_.push_back(std::make_unique<eng::Sprite>(name, eng::Vec2{8, 8}, eng::SpriteOptions{},
                                                     eng::Atlas::Placement{}, true));
    return sprites_.back().get();
  }

 private:
  std::vector<std::unique_ptr<eng::Sprite>> sprites_;
};

TEST_F(UiComponentsTest, TextsByKeyAndByAliasFollowTheLanguage) {
  StartUp();
  auto* keyed = TextObject("Keyed", "Leave");
  // Off while the key is filled in, so the component does not wake with an empty one.
  keyed->gameObject()->SetActive(false);
  auto* key = keyed->gameObject()->AddComponent<LanguageTextKey>();
  key->text_key = "quit";
  keyed->gameObject()->SetActive(true);
  // An unknown key leaves the authored text alone, in English and after the change to Russian.
  auto* missing = TextObject("Missing", "Play");
  missing->gameObject()->SetActive(false);
  missing->gameObject()->AddComponent<LanguageTextKey>()->text_key = "no_such_key";
  missing->gameObject()->SetActive(true);
  auto* alias = TextObject("Alias");
  // Added to a live object with nothing filled in, it shows the play_btn text.
  alias->gameObject()->AddComponent<LanguageText>();
  EXPECT_EQ(keyed->text, "Quit");
  EXPECT_EQ(missing->text, "Play");
  EXPECT_EQ(alias->text, "Play");

  Languages::SetLanguage(Language::Russian);
  Frames(3);
  EXPECT_EQ(keyed->text, "Выход");
  EXPECT_EQ(missing->text, "Play");
  EXPECT_EQ(alias->text, "Играть");
}

TEST_F(UiComponentsTest, LanguageTogglesHideForUnofferedLanguagesAndChooseTheirOwn) {
  StartUp();
  auto make = [](const char* name, Language lang) {
    auto* go = eng::GameObject::Create(name);
    go->AddComponent<eng::RectTransform>();
    auto* toggle = go->AddComponent<eng::Toggle>();
    // The language is assigned after the toggle part was added to a live object, so the test runs
    // one frame before checking.
    go->AddComponent<LangToggle>()->lang = lang;
    return toggle;
  };
  auto* english = make("English", Language::English);
  auto* russian = make("Russian", Language::Russian);
  auto* german = make("German", Language::German);
  Frames(1);
  // The whole object goes off, not just its toggle.
  EXPECT_FALSE(german->gameObject()->activeSelf());
  EXPECT_TRUE(english->isOn());
  EXPECT_FALSE(russian->isOn());
  // Switching a toggle on changes the language at once, with no frame between.
  russian->set_isOn(true);
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
  // The list follows: the old choice goes off, and the current one cannot be switched off.
  EXPECT_FALSE(english->isOn());
  russian->set_isOn(false);
  EXPECT_TRUE(russian->isOn());
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
  // The other direction: a change made elsewhere moves the toggles too.
  Languages::SetLanguage(Language::English);
  EXPECT_TRUE(english->isOn());
  EXPECT_FALSE(russian->isOn());
}

TEST_F(UiComponentsTest, TheLanguageButtonShowsBadgeAndOwnNameAndHidesWithOneLanguage) {
  StartUp();
  auto* settings_panel = eng::GameObject::Create("LanguageSettings");
  auto* name = TextObject("Name");
  auto* go = eng::GameObject::Create("LangButton");
  go->SetActive(false);
  go->AddComponent<eng::RectTransform>();
  auto* image = go->AddComponent<eng::Image>();
  auto* button = go->AddComponent<LangButton>();
  const eng::Sprite* english = MakeSprite("English");
  const eng::Sprite* russian = MakeSprite("russian");
  // Sprites are matched to languages by name in either case, so "russian" counts. The misspelled
  // name is logged once, and the null entry is tolerated.
  button->lang_array = {english, MakeSprite("Rusian"), russian, nullptr};
  button->parentSettings = settings_panel;
  button->language_text = name;
  go->SetActive(true);
  EXPECT_EQ(Logged(eng::log::Level::Error, "Icon Key should be language name, but is: Rusian"), 1);
  EXPECT_TRUE(settings_panel->activeSelf());
  EXPECT_EQ(image->sprite, english);
  EXPECT_EQ(name->text, "English");
  Languages::SetLanguage(Language::Russian);
  Frames(3);
  EXPECT_EQ(image->sprite, russian);
  // English shows its bare name; Russian puts its own word for "language" in front.
  EXPECT_EQ(name->text, "Язык: Русский");
  // A value that matches no icon falls back to the English icon and name.
  button->ShowLanguage(Language(Languages::kSystemUnknown));  // a device language we lack
  EXPECT_EQ(image->sprite, english);
  EXPECT_EQ(name->text, "English");
  // For these four the label is the native name alone, with no word in front.
  for (Language lang : {Language::Arabic, Language::Hebrew, Language::Thai, Language::Taiwanese})
    EXPECT_EQ(LangButton::OwnLanguageName(lang), LangButton::NativeName(lang));
  EXPECT_EQ(LangButton::NativeName(Language::Hebrew), "עברית");

  // Set before the second button wakes, since the number of offered languages decides whether the
  // panel is hidden. The first button left it showing.
  settings().available_languages = {Language::English};
  auto* lone = eng::GameObject::Create("LoneButton");
  lone->SetActive(false);
  lone->AddComponent<LangButton>()->parentSettings = settings_panel;
  lone->SetActive(true);
  EXPECT_FALSE(settings_panel->activeSelf());
}

TEST_F(UiComponentsTest, TheSlidingPanelSlidesTurnsAndScrollsToTheCurrentLanguage) {
  // The index is divided by the count less one: 3 / 6 = 0.5 and 1 / 4 = 0.25. A single entry would
  // mean dividing by zero and gives 0.
  EXPECT_FLOAT_EQ(SlidingPanel::ScrollPosition(3, 7, true), 0.5f);
  EXPECT_FLOAT_EQ(SlidingPanel::ScrollPosition(1, 5, false), 0.25f);
  EXPECT_FLOAT_EQ(SlidingPanel::ScrollPosition(0, 1, true), 0.f);

  StartUp();
  auto* go = eng::GameObject::Create("Panel");
  go->SetActive(false);
  auto* rect = go->AddComponent<eng::RectTransform>();
  // The slide covers the panel's own size along the direction: width 200 times -1 gives x = -200.
  rect->set_sizeDelta({200, 100});
  auto* arrow = eng::GameObject::Create("Arrow", &go->transform());
  auto* panel = go->AddComponent<SlidingPanel>();
  panel->Rotator = &arrow->transform();
  panel->slide_direction = {-1, 0};
  panel->sliderDeuration = 0.2f;
  go->SetActive(true);
  Frames(1);
  // A missing list is only a warning; the panel still slides.
  EXPECT_EQ(Logged(eng::log::Level::Warning, "SlidingPanel have no ScrollRect in childrens"), 1);
  EXPECT_FALSE(panel->sliderShown);
  panel->ShowMenu();
  EXPECT_TRUE(panel->isMoving);
  // Thirty frames are enough for a slide of 0.2 s to end.
  Frames(30);
  EXPECT_FALSE(panel->isMoving);
  EXPECT_NEAR(rect->anchoredPosition().x, -200, 0.01);
  EXPECT_NEAR(arrow->transform().localRotation(), 180, 0.01);
  // The same call closes the panel again, bringing position and arrow back to zero.
  panel->ShowMenu();
  Frames(30);
  EXPECT_NEAR(rect->anchoredPosition().x, 0, 0.01);
  EXPECT_NEAR(arrow->transform().localRotation(), 0, 0.01);
}

}  // namespace
