// Every text the product shows, in every offered language, laid out at its place's size: none
// may be cut, reach out of its place, shrink below a legible size or lack a glyph.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/lang_button.h"
#include "framework/localization/languages.h"
#include "game/shell/localization_manager.h"
#include "game/shell/ui_text_localization.h"
#include "playground_scene.h"

namespace {

using Languages::Language;

// The smallest size best fit may choose, in canvas units of the 1080-high reference: some
// 19 pixels on a 720-pixel-high phone.
constexpr float kLegible = 28;

// The texts that show keys given as they play, by the name of their object.
const std::map<std::string, std::vector<std::string>> kPlayedKeys = {
    {"Message", {"hit_ball", "try_again"}},
    {"Bonus", {"new_rec", "streak_great", "streak_awesome", "streak_on_fire", "fire_ball"}},
    {"Goal", {"goal"}},
    {"Best score", {"best_score"}},  // the menu's, followed by ": " and the score
};

std::string Shipped(const std::string& path) {
  const char* assets = std::getenv("FIELDSHOT_ASSETS");
  return std::string(assets ? assets : "assets") + "/" + path;
}

class TextFit : public test::PlaygroundSceneTest {
 protected:
  TextFit() { with_window = false; }

  void SetUp() override {
    PlaygroundSceneTest::SetUp();
    if (HasFatalFailure()) return;
    Tesk::TeskSettings::LoadFile(Shipped("settings/ProjectSettings.json"));
    std::ifstream in(Shipped("text/GameTexts.csv"));
    std::stringstream csv;
    csv << in.rdbuf();
    table = eng::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    table->strings = csv.str();
    table->Init();
    // The quit question lives on the popup canvas, outside the menu.
    popup = eng::GameObject::Create("Popup Canvas");
    popup->AddComponent<eng::RectTransform>();
    menu = eng::GameObject::Create("Menu");
    menu->SetActive(false);
    app::BuildMenuLayout(*menu);
  }

  // Why `text` showing `shown` does not fit its place; empty when it does.
  static std::string Misfit(eng::Text& text, const std::string& shown) {
    text.text = shown;
    const eng::TextLayout& layout = text.layout();
    const eng::TextSettings& s = layout.settings();
    const std::u16string& plain = layout.plainText();
    size_t end = plain.find_last_not_of(u" \n");
    if (layout.lines().empty() || size_t(layout.lines().back().end) < end + 1) return "cut";
    for (const eng::TextLine& line : layout.lines())
      if (line.width > s.width + 0.5f) return "wider than its place";
    if (layout.blockHeight() > s.height + 0.5f) return "taller than its place";
    if (layout.fontSize() < std::min(kLegible, s.fontSize)) return "shrunk below legible";
    for (const eng::LaidGlyph& glyph : layout.glyphs())
      if (glyph.id == 0) return "a glyph missing";
    return "";
  }

  void ExpectFits(eng::Text& text, const std::string& shown, Language lang) {
    std::string misfit = Misfit(text, shown);
    EXPECT_EQ(misfit, "") << text.gameObject()->name() << " in " << Tesk::EnumName(lang) << ": \""
                          << shown << "\" at " << text.fontSize << " in "
                          << text.rectTransform()->rect().width << " x "
                          << text.rectTransform()->rect().height;
  }

  std::vector<eng::Text*> Texts() const {
    std::vector<eng::Text*> texts;
    root->GetComponentsInChildren<eng::Text>(texts, true);
    menu->GetComponentsInChildren<eng::Text>(texts, true);
    popup->GetComponentsInChildren<eng::Text>(texts, true);
    return texts;
  }

  LocalizationManager* table = nullptr;
  eng::GameObject* menu = nullptr;
  eng::GameObject* popup = nullptr;
};

TEST_F(TextFit, EveryKeyFitsItsPlaceInEveryLanguage) {
  const std::vector<Language>& offered = Languages::available_languages();
  ASSERT_GT(offered.size(), 2u);
  int places = 0;
  for (eng::Text* text : Texts()) {
    std::vector<std::string> keys;
    if (auto* localized = text->GetComponent<UITextLocalization>();
        localized && !localized->localization_key.empty())
      keys.push_back(localized->localization_key);
    if (auto played = kPlayedKeys.find(text->gameObject()->name()); played != kPlayedKeys.end())
      keys.insert(keys.end(), played->second.begin(), played->second.end());
    if (keys.empty()) continue;
    ++places;
    for (Language lang : offered)
      for (const std::string& key : keys) {
        std::string shown = table->languages.at(key).at(Tesk::EnumName(lang));
        if (key == "best_score") shown += ": 88888";
        ExpectFits(*text, shown, lang);
      }
  }
  // The menu's three captions, the playground's three messages, the panels' captions.
  EXPECT_GE(places, 10);
}

TEST_F(TextFit, EveryLanguageNameFitsTheButtonAndTheList) {
  eng::Text* caption = nullptr;
  std::vector<eng::Text*> names;
  for (eng::Text* text : Texts()) {
    if (text->gameObject()->name() == "Caption") caption = text;
    if (text->gameObject()->name() == "Name") names.push_back(text);
  }
  ASSERT_NE(caption, nullptr);
  const std::vector<Language>& offered = Languages::available_languages();
  ASSERT_EQ(names.size(), offered.size());
  for (size_t i = 0; i < offered.size(); ++i) {
    ExpectFits(*caption, Tesk::Localization::LangButton::OwnLanguageName(offered[i]), offered[i]);
    ExpectFits(*names[i], Tesk::Localization::LangButton::NativeName(offered[i]), offered[i]);
  }
}

}  // namespace
