/*
 * Checks where a framework text comes from: the loaded language texts first, then the
 * FrameworkTexts.csv table in the current language, then the default given to GetString. The
 * fixture writes a small table for the lookups, and a second group runs without one. The last test
 * leaves the manager aside and reads the shipped table directly with CSVReader, to check that it
 * is complete.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "framework/localization/csv_reader.h"
#include "framework/localization/init_localization.h"
#include "localization_fixture.h"

namespace {

using Tesk::LocalizationManager;
using Tesk::Localization::CSVReader;

class FrameworkTextsTest : public test::LocalizationTest {
 protected:
  void Started() override {
    LocalizationTest::Started();
    // The rows hold the awkward cases: a section line with empty cells, a quoted cell with a comma
    // and a leading space, and a German cell left empty. There is no French column.
    WriteAsset("text/FrameworkTexts.csv",
               "Keys,English,Russian,German\n"
               "[Section],,,\n"
               "downloading,\" Please wait, downloading.\",\" Подождите, идёт загрузка.\",\n"
               "play,Table play,Таблица,Tabelle\n");
  }
};

TEST_F(FrameworkTextsTest, TheTableAnswersInTheCurrentLanguageElseTheDefault) {
  Languages::SetDeviceLanguageOverride("Russian");
  // Cells keep their spaces: the text follows a byte count.
  EXPECT_EQ(LocalizationManager::GetString("downloading", "x"), " Подождите, идёт загрузка.");
  EXPECT_EQ(LocalizationManager::GetString("missing", "Default"), "Default");
  // The section line is in the table, but its cells are empty, so it answers like a missing key.
  EXPECT_EQ(LocalizationManager::GetString("[Section]", "Default"), "Default");
  // The language is taken afresh at each lookup: changing the override is enough, with no new
  // start.
  Languages::SetDeviceLanguageOverride("German");
  EXPECT_EQ(LocalizationManager::GetString("downloading", "Default"), "Default");  // empty cell
  Languages::SetDeviceLanguageOverride("French");
  EXPECT_EQ(LocalizationManager::GetString("play", "Default"), "Default");  // no column
  Languages::SetDeviceLanguageOverride("English");
  EXPECT_EQ(LocalizationManager::GetString("downloading", "x"), " Please wait, downloading.");
}

TEST_F(FrameworkTextsTest, LoadedTextsComeFirst) {
  setenv("LANG", "en_US.UTF-8", 1);
  settings().locale_text_format = uint8_t(Tesk::TextFormat::JsonSingleRoot);
  // Holds only "play", with a different text from the table's "Table play", so the answer shows
  // which source it came from.
  WriteAsset("LanguageText/Textenglish.json", JsonTexts("play", "Play"));
  Tesk::InitLocalization::Init();
  // The texts arrive over several frames; asking before they are in would get the table's answer.
  ASSERT_TRUE(FramesUntil(
      [] { return LocalizationManager::loaded_text_lang() == Languages::Language::English; }, 600));
  EXPECT_EQ(LocalizationManager::GetString("play", "Default"), "Play");
  // A key the loaded texts lack goes on to the table before the default is used.
  EXPECT_EQ(LocalizationManager::GetString("downloading", "x"), " Please wait, downloading.");
  EXPECT_EQ(LocalizationManager::GetString("missing", "Default"), "Default");
}

using NoFrameworkTexts = test::LocalizationTest;

TEST_F(NoFrameworkTexts, EveryTextIsItsDefault) {
  EXPECT_EQ(LocalizationManager::GetString("quit_dialogue", "Do you want to quit ?"),
            "Do you want to quit ?");
}

// The shipped table: the languages in the shared column order, every cell written, and the
// texts other parts of the system quote kept exactly.
TEST(ShippedFrameworkTexts, EveryKeyHasEveryLanguage) {
  // The variable names the asset directory; without it the path is relative to the working
  // directory.
  const char* shipped = std::getenv("FIELDSHOT_ASSETS");
  std::ifstream in(std::string(shipped ? shipped : "assets") + "/text/FrameworkTexts.csv");
  ASSERT_TRUE(in);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header,
            "Keys,English,Russian,Ukrainian,German,French,Spanish,Italian,Portuguese,Polish,"
            "Arabic,Basque,Belarusian,Bulgarian,Catalan,Chinese,Czech,Danish,Dutch,Estonian,"
            "Faroese,Finnish,Greek,Hebrew,Hungarian,Icelandic,Indonesian,Japanese,Korean,Latvian,"
            "Lithuanian,Norwegian,Romanian,SerboCroatian,Slovak,Slovenian,Swedish,Thai,Turkish,"
            "Vietnamese,Hindi,Filipino,Kazakh,Taiwanese");
  std::stringstream all;
  // The header was already taken off the stream, so it is put back in front for the reader to find
  // its columns.
  all << header << "\n" << in.rdbuf();
  std::map<std::string, Tesk::Localization::CsvRow> rows;
  for (auto& row : CSVReader::Read(all.str())) {
    std::string key = CSVReader::ToText(row.at("Keys"));
    // Section lines are skipped because their cells may be empty. Taking the first character is
    // fine, since Read gives no row with an empty first cell.
    if (key.front() == '[') continue;
    // The insertion fails for a key already seen, which catches a duplicate in the table.
    EXPECT_TRUE(rows.emplace(key, std::move(row)).second) << key;
  }
  for (const char* key : {"update_downloading", "quit_dialogue", "no_connection", "button_retry",
                          "button_ok", "button_cancel", "button_yes", "button_no"}) {
    // Must stop the test here: indexing the map with a missing key would insert an empty row.
    ASSERT_TRUE(rows.contains(key)) << key;
    // The Keys column and 43 languages make 44; a line cut short would have fewer.
    EXPECT_EQ(rows[key].size(), 44u) << key;
    for (const auto& [language, cell] : rows[key])
      EXPECT_FALSE(CSVReader::ToText(cell).empty()) << key << " " << language;
  }
  // The leading space is part of the text.
  EXPECT_EQ(CSVReader::ToText(rows["update_downloading"]["English"]),
            " Please wait, the update is downloading.");
  EXPECT_EQ(CSVReader::ToText(rows["update_downloading"]["Russian"]),
            " Пожалуйста, подождите, скачивается обновление.");
  EXPECT_EQ(CSVReader::ToText(rows["quit_dialogue"]["English"]), "Do you want to quit ?");
}

}  // namespace
