/*
 * Tests the game's text table, the text element that shows its entries, and the loader of spoken
 * sounds. The table tests pass CSV text to a LocalizationManager, then ask for keys and count the
 * warnings that each fallback logs. The current language comes from LANG, which has to be set
 * before Tesk::InitLocalization::Init reads it. One test loads the shipped settings and table
 * instead of made-up text, and the voice test writes its own small sound files.
 */
#include "game/shell/localization_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/audio_clips.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "support/silent_wav.h"
#include "engine/ui/text.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/init_localization.h"
#include "framework/localization/localization_fixture.h"
#include "game/shell/language_audio.h"
#include "game/shell/ui_text_localization.h"

namespace {

using Languages::Language;

class GameTableTest : public test::LocalizationTest {
 protected:
  LocalizationManager* Table(const std::string& text) {
    auto* table = eng::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    // Init builds the table from this string, so the text has to be in place first.
    table->strings = text;
    table->Init();
    return table;
  }
};

TEST_F(GameTableTest, RowsAnswerInTheCurrentLanguage) {
  setenv("LANG", "ru_RU", 1);
  Tesk::InitLocalization::Init();
  // The text mixes the forms the parser must accept: a byte order mark, CRLF line ends, a
  // bracketed section row, spaces around cells, a quoted cell with a comma in it, and a row
  // shorter than the header.
  auto* table = Table(
      "\xEF\xBB\xBFKeys,English,Russian\r\n"
      "[Menu],,\r\n"
      " play ,Play, Играть \r\n"
      "hit_ball,\"Hit, hit!\",\r\n"
      "only_en,Only English\r\n");
  EXPECT_TRUE(LocalizationManager::IsReady());
  EXPECT_EQ(LocalizationManager::Instance(), table);
  // Key and text are both trimmed: the row was written as " play " and " Играть ".
  EXPECT_EQ(table->GetString("play"), "Играть");
  EXPECT_EQ(table->GetString("hit_ball"), "Hit, hit!");  // an empty cell is no translation
  EXPECT_EQ(
      Logged(eng::log::Level::Info, "WARNING: Does not exist 'Russian' string for key 'hit_ball'."),
      1);
  // The section row is left out of the table, so its name can't be looked up as a key.
  EXPECT_FALSE(table->languages.contains("[Menu]"));
  EXPECT_EQ(table->GetString("only_en"), "Only English");
  EXPECT_EQ(
      Logged(eng::log::Level::Info, "WARNING: Does not exist 'Russian' string for key 'only_en'."),
      1);
  // The four hashes are what a caller gets for an unknown key, so the gap is visible on screen
  // instead of empty.
  EXPECT_EQ(table->GetString("missing"), "####");
  EXPECT_EQ(Logged(eng::log::Level::Info, "WARNING: Does not exist key 'missing'"), 1);
  Languages::SetLanguage(Language::English);
  EXPECT_EQ(table->GetString("hit_ball"), "Hit, hit!");
}

// Without the current language's text the main language answers, then English; a column for
// a language that is not offered is never asked for.
TEST_F(GameTableTest, AMissingOrBlankTextFallsBackToTheMainLanguageThenEnglish) {
  // German comes first and acts as the main language, while LANG makes Russian the current one.
  // English is not on the list but still answers last.
  settings().available_languages = {Language::German, Language::Russian};
  setenv("LANG", "ru_RU", 1);
  Tesk::InitLocalization::Init();
  auto* table = Table(
      "Keys,English,German,Russian,Klingon\n"
      "blank,Play,Spielen,   ,Qapla\n"
      "short,Menu\n"
      "lonely,,,,Qapla\n");
  // The Russian cell holds three spaces, which counts as no text, so the main language answers.
  EXPECT_EQ(table->GetString("blank"), "Spielen");
  EXPECT_EQ(table->GetString("short"), "Menu");
  // The one filled cell is in the Klingon column, which is never consulted, so the key ends in the
  // hashes.
  EXPECT_EQ(table->GetString("lonely"), "####");
  // Each of the three lookups warns once about Russian, whichever language answers in the end.
  EXPECT_EQ(Logged(eng::log::Level::Info, "WARNING: Does not exist 'Russian' string"), 3);
}

TEST_F(GameTableTest, ARepeatedKeyKeepsTheFirstRowAndTheRestOfTheTable) {
  auto* table = Table("Keys,English\nplay,Play\nplay,Again\nquit,Quit\n");
  EXPECT_TRUE(LocalizationManager::IsReady());
  EXPECT_EQ(table->GetString("play"), "Play");
  EXPECT_EQ(table->GetString("quit"), "Quit");
  // The repeat is logged as an error, but loading goes on: the table is ready and the row after
  // the repeat is present.
  EXPECT_EQ(Logged(eng::log::Level::Error, "'play' is already in the table"), 1);
}

// The shipped table and the shipped settings: every key the game shows, in every language the
// settings offer, and no column for a language that is not offered.
TEST_F(GameTableTest, TheShippedTableCoversEveryOfferedLanguage) {
  // The variable names the assets folder; without it the path is relative to the working
  // directory.
  const char* shipped_env = std::getenv("FIELDSHOT_ASSETS");
  std::string shipped = shipped_env ? shipped_env : "assets";
  Tesk::TeskSettings::LoadFile(shipped + "/settings/ProjectSettings.json");
  const std::vector<Language>& offered = Languages::available_languages();
  EXPECT_EQ(offered.size(), std::size(Tesk::EnumNames<Language>::entries) - 1) << "all but None";
  std::ifstream in(shipped + "/text/GameTexts.csv");
  ASSERT_TRUE(in) << "assets/text/GameTexts.csv";
  std::stringstream text;
  text << in.rdbuf();
  auto* table = Table(text.str());
  // This has to be fatal: the loop below would pass without checking anything if the table were
  // empty.
  ASSERT_TRUE(LocalizationManager::IsReady());
  EXPECT_EQ(Logged(eng::log::Level::Error, "already in the table"), 0);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "unbalanced"), 0);
  for (const char* key : {"hit_ball", "try_again", "goal", "new_rec"})
    EXPECT_TRUE(table->languages.contains(key)) << key;
  for (const auto& [key, texts] : table->languages) {
    // Equal counts together with a hit for each offered language rule out an extra column, as long
    // as the offered list has no repeats.
    EXPECT_EQ(texts.size(), offered.size()) << key;
    for (Language lang : offered) {
      auto it = texts.find(Tesk::EnumName(lang));
      ASSERT_NE(it, texts.end()) << key << " " << Tesk::EnumName(lang);
      EXPECT_FALSE(it->second.empty()) << key << " " << Tesk::EnumName(lang);
    }
  }
}

TEST_F(GameTableTest, TheGameTextElementShowsTableKeysOnceTheTableIsReady) {
  Tesk::InitLocalization::Init();
  auto* go = eng::GameObject::Create("Status");
  go->AddComponent<eng::RectTransform>();
  auto* element = go->AddComponent<eng::Text>();
  element->text = "authored";
  auto* localized = element->gameObject()->AddComponent<UITextLocalization>();
  localized->UpdateKey("hit_ball");
  // With no table ready, the element must keep its authored text rather than show hashes or go
  // blank.
  EXPECT_EQ(element->text, "authored");  // no table yet
  auto* table = eng::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
  table->strings = "Keys,English,Russian\nhit_ball,Hit!,Попал!\n";
  table->Init();
  localized->UpdateKey("hit_ball");
  EXPECT_EQ(element->text, "Hit!");
}

TEST_F(GameTableTest, TheVoiceLoaderFindsClipsByLanguageWithEnglishBehind) {
  const char* shipped = std::getenv("FIELDSHOT_ASSETS");
  // Looks in the shipped assets for the folder that LanguageAudio names, so a renamed folder fails
  // here.
  EXPECT_TRUE(std::filesystem::is_directory(std::string(shipped ? shipped : "assets") + "/" +
                                            std::string(LanguageAudio::nonlanguage_path)));
  WriteAsset("sounds/MultiLanguage/Russian/Hello.wav", test::SilentWav());
  WriteAsset("sounds/MultiLanguage/English/Hello.wav", test::SilentWav());
  WriteAsset("sounds/MultiLanguage/English/Bye.wav", test::SilentWav());
  WriteAsset("sounds/NonLanguage/Kick.wav", test::SilentWav());
  setenv("LANG", "ru_RU", 1);
  Tesk::InitLocalization::Init();
  auto* voice = eng::GameObject::Create("Voice")->AddComponent<LanguageAudio>();
  voice->Init();
  EXPECT_EQ(LanguageAudio::Instance(), voice);
  // The third argument is a subfolder and goes between the root and the name.
  EXPECT_EQ(LanguageAudio::GetPath("Root/", "Hello", "intro"), "Root/intro/Hello");
  // The flag picks the folder: true searches by language, false takes the clip from NonLanguage.
  voice->LoadSoundByName("Hello", true);
  voice->LoadSoundByName("Bye", true);
  voice->LoadSoundByName("Kick", false);
  voice->LoadSoundByName("Missing", true);
  ASSERT_NE(voice->GetSoundByName("Hello"), nullptr);
  // Both languages have a Hello, so a non-null clip would not tell which was loaded. It has to
  // differ from the English one.
  EXPECT_NE(voice->GetSoundByName("Hello"),
            eng::AudioClips::Load(assets() + "/sounds/MultiLanguage/English/Hello.wav"));
  EXPECT_NE(voice->GetSoundByName("Bye"), nullptr);  // Russian has none: English's
  EXPECT_NE(voice->GetSoundByName("Kick"), nullptr);
  // A name whose clip was not found is still entered, with a null clip, so callers of
  // GetSoundByName must expect null.
  EXPECT_TRUE(voice->language_sounds.contains("Missing"));
  EXPECT_EQ(voice->GetSoundByName("Missing"), nullptr);
  EXPECT_EQ(Logged(eng::log::Level::Info, "sounds/MultiLanguage/Russian/Missing\t\tRussian"), 1);
  voice->ReleaseLanguageSounds();
  EXPECT_TRUE(voice->language_sounds.empty());
}

}  // namespace
