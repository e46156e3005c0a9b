/*
 * Checks that text tables in JSON, XML and the comma-separated form are read into the same key and
 * text records, and how a key is then looked up in them. Parsing answers twice, by its return
 * value and by the optional it fills, and the tests hold both to agree. Lookup works on the parsed
 * records alone, so its test fills them by hand.
 */
#include "framework/localization/localization_text.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using Tesk::TextFormat;
using Tesk::Localization::LocalizationText;
using Tesk::Localization::LocalTextData;

class LocalizationTextTest : public test::EngineTest {};

TEST_F(LocalizationTextTest, JsonAndXmlFormsReadTheSameRecord) {
  const std::string json =
      R"({"data":[{"key":"play","text":"Play"},{"key":"quit","text":"Quit, now"}]})";
  const std::string xml =
      "<?xml version=\"1.0\"?><LocalizationText><data>"
      "<LocalTextData><key>play</key><text>Play</text></LocalTextData>"
      "<LocalTextData><key>quit</key><text>Quit, now</text></LocalTextData>"
      "</data></LocalizationText>";
  const std::vector<LocalTextData> expected = {{"play", "Play"}, {"quit", "Quit, now"}};
  // Each document is read under both its single-root and its several-root format and must give the
  // same records in the same order. The comma inside "Quit, now" has to survive.
  for (auto [content, format] :
       {std::pair{json, TextFormat::JsonSingleRoot}, std::pair{json, TextFormat::JsonSeveralRoot},
        std::pair{xml, TextFormat::XmlSingleRoot}, std::pair{xml, TextFormat::XmlSeveralRoot}}) {
    std::optional<LocalizationText> result;
    ASSERT_TRUE(LocalizationText::TryParse(content, format, result, "English")) << int(format);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->data, expected);
  }
}

TEST_F(LocalizationTextTest, DocumentsThatAreNotTextRecordsFail) {
  // Each row breaks one thing: empty or cut input, a wrong root, a missing or non-text field, an
  // array in place of an object, a format that is none or outside the enum, or an absent language
  // column.
  const std::pair<std::string, TextFormat> bad[] = {
      {"", TextFormat::JsonSingleRoot},
      {R"({"data":[{"key":"a","text":"A"})", TextFormat::JsonSingleRoot},  // cut short
      {R"({"items":[]})", TextFormat::JsonSingleRoot},
      {R"({"data":[{"key":"a"}]})", TextFormat::JsonSingleRoot},
      {R"({"data":[{"key":1,"text":"A"}]})", TextFormat::JsonSingleRoot},
      {"[1,2]", TextFormat::JsonSeveralRoot},
      {"", TextFormat::XmlSingleRoot},
      {"<LocalizationText><data>", TextFormat::XmlSingleRoot},
      {"<Other><data/></Other>", TextFormat::XmlSingleRoot},
      {"<LocalizationText/>", TextFormat::XmlSingleRoot},
      {"<LocalizationText><data><LocalTextData><key>a</key></LocalTextData></data>"
       "</LocalizationText>",
       TextFormat::XmlSeveralRoot},
      {R"({"data":[]})", TextFormat::none},
      {R"({"data":[]})", TextFormat(9)},
      {"Keys,German\na,A\n", TextFormat::Obsolete},  // no column for the language
  };
  for (const auto& [content, format] : bad) {
    // Starts out filled, so the check below proves that a failed parse empties the result and does
    // not leave an old table in it.
    std::optional<LocalizationText> result = LocalizationText{};
    EXPECT_FALSE(LocalizationText::TryParse(content, format, result, "English")) << content;
    EXPECT_FALSE(result) << content;
  }
}

TEST_F(LocalizationTextTest, TheTableFormReadsOneLanguageTrimmed) {
  std::optional<LocalizationText> result;
  // The header names the column: Russian is the third, so the Play column is skipped. Spaces
  // around the key are cut, " play " becoming "play".
  ASSERT_TRUE(LocalizationText::TryParse("Keys,English,Russian\n play , Play ,Играть\n",
                                         TextFormat::Obsolete, result, "Russian"));
  EXPECT_EQ(result->data, (std::vector<LocalTextData>{{"play", "Играть"}}));
}

TEST_F(LocalizationTextTest, AMissingKeyGivesTheDefaultOrHashesWithAnError) {
  LocalizationText table;
  // Of two records with the same key the first one answers.
  table.data = {{"play", "Play"}, {"play", "Second"}};
  EXPECT_EQ(table("play", ""), "Play");
  // Keys are case-sensitive, so "Play" is not found and the given default comes back without an
  // error.
  EXPECT_EQ(table("Play", "Authored"), "Authored");
  // A default that looks like the hash marker is still a default; only the log tells the two
  // apart.
  EXPECT_EQ(table("none", "####"), "####");
  EXPECT_EQ(Logged(eng::log::Level::Error, "does not exist"), 0);
  // An empty default is what turns a missing key into hashes and an error.
  EXPECT_EQ(table("none", ""), "####");
  EXPECT_EQ(Logged(eng::log::Level::Error, "Text with key 'none'  does not exist ."), 1);
}

}  // namespace
