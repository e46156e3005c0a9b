/*
 * Checks the reader that fills plain structs from XML. Each struct has a FromXml overload that
 * names its fields; ReadXml checks the root element's name, runs that overload and returns either
 * a record or an error with the path of the field at fault. Nested records and lists go through
 * the same overloads, and scalar text goes by the rules that ParseXmlScalar is tested for at the
 * end.
 */
#include "engine/core/xml_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string key, text;
};
// Fields are looked up by name, so their order in the document is free and unknown siblings are
// skipped. A field read with Element must be present, though it may be blank.
void FromXml(eng::XmlFields& in, Entry& e) {
  in.Element("key", e.key);
  in.Element("text", e.text);
}

struct Table {
  std::vector<Entry> data;
};
// Takes the name of the wrapping element, then that of each item. An empty wrapper gives an empty
// list, but a missing wrapper or a child of another name is an error.
void FromXml(eng::XmlFields& in, Table& t) { in.List("data", "Entry", t.data); }

// A record with every kind of field: attributes, optional fields, a nested record, a list of
// scalars.
struct Settings {
  int32_t id = 0;
  bool enabled = false;
  double scale = 1;
  int64_t stamp = 0;
  float volume = 0.5f;
  std::string note = "default";
  Entry link;
  std::vector<std::string> urls;
};
// Optional fields keep the value the struct was built with when they are absent. Once present they
// must still parse: enabled="yes" or an empty volume element fails the record.
void FromXml(eng::XmlFields& in, Settings& s) {
  in.Attribute("id", s.id);
  in.OptionalAttribute("enabled", s.enabled);
  in.Element("scale", s.scale);
  in.Element("stamp", s.stamp);
  in.OptionalElement("volume", s.volume);
  in.OptionalElement("note", s.note);
  // A nested record is read through Entry's own overload, so a missing text inside link fails the
  // outer Settings too.
  in.Element("link", s.link);
  in.List("urls", "string", s.urls);
}

TEST(XmlRecord, ReadsTheSerializerFormOfATable) {
  // As a standard serializer writes it: a byte order mark, the declaration, schema namespaces
  // on the root, Windows line ends, escapes, CDATA, an empty element and a blank one.
  const std::string document =
      "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<Table xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\r\n"
      "  <data>\r\n"
      "    <Entry>\r\n      <key>play</key>\r\n      <text>Play &amp; win &lt;3</text>\r\n"
      "    </Entry>\r\n"
      "    <Entry><text>two\r\nlines</text><key>multi</key></Entry>\r\n"
      "    <Entry><key>cdata</key><text><![CDATA[<b>bold</b>]]></text></Entry>\r\n"
      "    <Entry><key>empty</key><text /></Entry>\r\n"
      "    <Entry><key>blank</key><text>  </text><unknown>ignored</unknown></Entry>\r\n"
      "  </data>\r\n"
      "</Table>";
  auto result = eng::ReadXml<Table>(document, "Table");
  ASSERT_TRUE(result) << result.error;
  const auto& data = result.value->data;
  // An assertion rather than an expectation, because the lines below index up to entry 4.
  ASSERT_EQ(data.size(), 5u);
  EXPECT_EQ(data[0].key, "play");
  EXPECT_EQ(data[0].text, "Play & win <3");
  // XML turns a CR LF pair inside text into a single line feed.
  EXPECT_EQ(data[1].text, "two\nlines");
  EXPECT_EQ(data[2].text, "<b>bold</b>");
  // An empty element counts as present with empty text, unlike a missing one, which is an error.
  EXPECT_EQ(data[3].text, "");
  // Text fields keep their blanks; only numbers and flags are trimmed.
  EXPECT_EQ(data[4].text, "  ");
}

TEST(XmlRecord, AnEmptyListIsNoEntries) {
  auto result = eng::ReadXml<Table>("<Table><data /></Table>", "Table");
  ASSERT_TRUE(result) << result.error;
  EXPECT_TRUE(result.value->data.empty());
}

TEST(XmlRecord, ADocumentOfTheWrongShapeGivesAnErrorAndNoRecord) {
  // Paths in the error text count list items from zero, so Entry[1] is the second child. An
  // unexpected element is reported at its position under the expected item name, as with <Other>
  // after one good entry.
  struct Case {
    const char* document;
    const char* error;  // a part of the expected error text
  };
  const Case cases[] = {
      {"", "No document element"},
      {"<Table><data></Table>", "mismatch"},
      {"<LocalizationText><data /></LocalizationText>", "root element is <LocalizationText>"},
      {"<Table />", "Table/data: missing"},
      {"<Table><data><Entry><key>a</key><text>b</text></Entry><Entry><key>c</key></Entry></data></"
       "Table>",
       "Table/data/Entry[1]/text: missing"},
      {"<Table><data><Entry><key>a</key><text>b</text></Entry><Other /></data></Table>",
       "Table/data/Entry[1]: unexpected element <Other>"},
      {"<Table><data><Entry><key><b>a</b></key><text>b</text></Entry></data></Table>",
       "Table/data/Entry[0]/key: holds elements"},
  };
  for (const Case& c : cases) {
    auto result = eng::ReadXml<Table>(c.document, "Table");
    EXPECT_FALSE(result.value.has_value()) << c.document;
    EXPECT_NE(result.error.find(c.error), std::string::npos)
        << c.document << " -> " << result.error;
  }
}

TEST(XmlRecord, ReadsAttributesNestedRecordsAndScalarLists) {
  auto result = eng::ReadXml<Settings>(
      "<Settings id=\"7\" enabled=\"true\"><scale> 2.5 </scale><stamp>-9000000000</stamp>"
      "<link><key>k</key><text>t</text></link>"
      "<urls><string>a</string><string>b</string></urls></Settings>",
      "Settings");
  ASSERT_TRUE(result) << result.error;
  const Settings& s = *result.value;
  EXPECT_EQ(s.id, 7);
  EXPECT_TRUE(s.enabled);
  // The blanks around 2.5 are dropped before the number is read.
  EXPECT_EQ(s.scale, 2.5);
  // Beyond the range of 32 bits, so the field has to be read as a 64-bit integer.
  EXPECT_EQ(s.stamp, -9000000000);
  EXPECT_EQ(s.volume, 0.5f);  // absent optional field keeps its default
  EXPECT_EQ(s.note, "default");
  EXPECT_EQ(s.link.text, "t");
  EXPECT_EQ(s.urls, (std::vector<std::string>{"a", "b"}));
}

TEST(XmlRecord, AFieldThatDoesNotReadAsItsTypeFailsTheRecord) {
  const char* documents[] = {
      "<Settings><scale>1</scale><stamp>1</stamp><link><key /><text /></link><urls "
      "/></Settings>",  // no id
      "<Settings id=\"x\"><scale>1</scale><stamp>1</stamp><link><key /><text /></link><urls "
      "/></Settings>",
      "<Settings id=\"1\" enabled=\"yes\"><scale>1</scale><stamp>1</stamp><link><key /><text "
      "/></link><urls /></Settings>",
      "<Settings id=\"1\"><scale>1,5</scale><stamp>1</stamp><link><key /><text /></link><urls "
      "/></Settings>",
      "<Settings id=\"1\"><scale>1</scale><stamp>1</stamp><volume /><link><key /><text "
      "/></link><urls /></Settings>",
      "<Settings id=\"1\"><scale>1</scale><stamp>1</stamp><link><key /></link><urls "
      "/></Settings>",
  };
  // Each document departs from a readable one in a single field, so each failure has one cause: no
  // id, a non-numeric id, a bad flag, a decimal comma, an empty number, and a link without text.
  for (const char* document : documents) {
    auto result = eng::ReadXml<Settings>(document, "Settings");
    EXPECT_FALSE(result.value.has_value()) << document;
    EXPECT_FALSE(result.error.empty()) << document;
  }
}

TEST(XmlRecord, ScalarsReadInTheInvariantForm) {
  struct IntCase {
    const char* text;
    bool ok;
    int32_t value;
  };
  // The whole text must be one decimal integer in range, apart from blanks around it. 2147483648
  // is one past the largest int32_t and is refused rather than wrapped.
  const IntCase ints[] = {{"42", true, 42},   {" -7\n", true, -7}, {"+3", true, 3},
                          {"4.2", false, 0},  {"", false, 0},      {"2147483648", false, 0},
                          {"0x10", false, 0}, {"+-1", false, 0},   {"1 2", false, 0}};
  for (const IntCase& c : ints) {
    int32_t value = 0;
    EXPECT_EQ(eng::ParseXmlScalar(c.text, value), c.ok) << c.text;
    // After a refusal the output must still be 0, even for "4.2" or "1 2", which begin with valid
    // digits.
    EXPECT_EQ(value, c.value) << c.text;
  }

  struct RealCase {
    const char* text;
    bool ok;
    double value;
  };
  // Infinity is accepted only in the XML Schema spelling, INF; the forms that C's strtod also
  // takes, such as inf and infinity, are refused. 1e999 is too large for a double and fails
  // instead of turning into infinity.
  const RealCase reals[] = {{"1.5", true, 1.5},      {"-1E3", true, -1000},
                            {"INF", true, INFINITY}, {"-INF", true, -INFINITY},
                            {"inf", false, 0},       {"infinity", false, 0},
                            {"nan", false, 0},       {"1,5", false, 0},
                            {"1e999", false, 0},     {"", false, 0}};
  for (const RealCase& c : reals) {
    double value = 0;
    EXPECT_EQ(eng::ParseXmlScalar(c.text, value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  // Tested apart from the table because NaN compares unequal to itself, so EXPECT_EQ could not
  // confirm it.
  double nan = 0;
  EXPECT_TRUE(eng::ParseXmlScalar("NaN", nan));
  EXPECT_TRUE(std::isnan(nan));

  // The number holds two answers: -1 means the text must be refused, while 0 and 1 mean it is
  // accepted as false or true.
  const std::pair<const char*, int> flags[] = {{"true", 1},  {"1", 1},    {"false", 0}, {" 0 ", 0},
                                               {"True", -1}, {"yes", -1}, {"", -1}};
  for (auto [text, expected] : flags) {
    bool value = false;
    EXPECT_EQ(eng::ParseXmlScalar(text, value), expected >= 0) << text;
    if (expected >= 0) {
      EXPECT_EQ(value, expected == 1) << text;
    }
  }
}

}  // namespace
