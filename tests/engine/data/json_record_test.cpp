/*
 * Checks that records survive a trip through JSON text and that bad input comes back as an error
 * string instead of an exception or a half-filled record. The record types get their JSON mapping
 * from nlohmann macros, and ReadJson returns a result that holds either a value or an error.
 */
#include "engine/core/json_record.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string key, text;
  bool operator==(const Entry&) const = default;
};
// The generated reader looks each member up with at(), which throws when one is missing; that is
// how an entry without "text" fails the whole document.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Entry, key, text)

struct Table {
  std::vector<Entry> data;
  bool operator==(const Table&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Table, data)

TEST(JsonRecord, WritesAndReadsBackARecord) {
  Table table{{{"play", "Play"}, {"quote", "\"quoted\" and ünïcode"}}};
  std::string text = eng::WriteJson(table);
  EXPECT_EQ(
      text,
      R"({"data":[{"key":"play","text":"Play"},{"key":"quote","text":"\"quoted\" and ünïcode"}]})");
  auto back = eng::ReadJson<Table>(text);
  ASSERT_TRUE(back) << back.error;
  EXPECT_TRUE(back.error.empty());
  EXPECT_EQ(*back.value, table);
}

TEST(JsonRecord, ADocumentOfTheWrongShapeGivesAnErrorAndNoRecord) {
  const char* documents[] = {
      "",
      "not json",
      R"({"data":[{"key":"a","text":"b"}]} trailing)",
      R"({"data":[{"key":"a","text":"b"},{"key":"c"}]})",  // second entry lacks a member
      R"({"data":"entries"})",
      R"({"data":[{"key":1,"text":"b"}]})",
      R"([1,2,3])",
      R"({"data":[{"key":"a","text":"b"})",  // cut short
      "\xff\xfe{}",
  };
  for (const char* document : documents) {
    auto result = eng::ReadJson<Table>(document);
    EXPECT_FALSE(result.value.has_value()) << document;
    // rfind from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(result.error.rfind("JSON: ", 0), 0u) << document << " -> " << result.error;
  }
}

TEST(JsonRecord, ReadsDictionaries) {
  auto counts = eng::ReadJson<std::map<std::string, int>>(R"({"a":1,"b":-2})");
  ASSERT_TRUE(counts) << counts.error;
  EXPECT_EQ(*counts.value, (std::map<std::string, int>{{"a", 1}, {"b", -2}}));

  // A free-form dictionary keeps whole numbers and fractions apart.
  auto values = eng::ReadJson<nlohmann::json::object_t>(
      R"({"n":3000000000,"f":0.5,"s":"x","l":[true,null]})");
  ASSERT_TRUE(values) << values.error;
  EXPECT_TRUE(values.value->at("n").is_number_integer());
  // 3000000000 is above the 32-bit limit of 2147483647, so it must be held in 64 bits.
  EXPECT_EQ(values.value->at("n").get<int64_t>(), 3000000000);
  EXPECT_TRUE(values.value->at("f").is_number_float());
  EXPECT_TRUE(values.value->at("l").is_array());

  EXPECT_FALSE(eng::ReadJson<nlohmann::json::object_t>("[1]"));
  using Counts = std::map<std::string, int>;
  EXPECT_FALSE(eng::ReadJson<Counts>(R"({"a":"one"})"));
}

TEST(JsonRecord, WritingTextThatIsNotUtf8DoesNotThrow) {
  // A lone 0xE9 opens a three-byte UTF-8 sequence that never follows. By default nlohmann's dump
  // throws on it, so the writer has to substitute.
  Entry bad{"k", "caf\xe9"};
  std::string text;
  EXPECT_NO_THROW(text = eng::WriteJson(bad));
  auto back = eng::ReadJson<Entry>(text);
  ASSERT_TRUE(back) << back.error;
  EXPECT_EQ(back.value->text, "caf\xef\xbf\xbd");  // the replacement character
}

}  // namespace
