/*
 * Checks how CSV text turns into rows keyed by the header's cells, and which type each cell gets.
 * Read splits the text into lines and pairs each line's cells with the first line's columns; the
 * Text helper turns a cell back into a string, while checks on the type itself compare the
 * CsvValue. The cases that count warnings run on the engine fixture for its log, the others need
 * no engine.
 */
#include "framework/localization/csv_reader.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace {

using Tesk::Localization::CSVReader;
using Tesk::Localization::CsvRow;
using Tesk::Localization::CsvValue;

std::string Text(const CsvRow& row, const std::string& column) {
  auto it = row.find(column);
  return it == row.end() ? "<none>" : CSVReader::ToText(it->second);
}

TEST(CsvReaderTest, AQuotedCellKeepsItsCommasWithoutItsQuotes) {
  auto rows = CSVReader::Read("Keys,English,Russian\nhello,\"Hi, there\",\"Привет, друг\"\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0], "English"), "Hi, there");
  EXPECT_EQ(Text(rows[0], "Russian"), "Привет, друг");
}

TEST(CsvReaderTest, EveryLineEndingEndsOneLine) {
  // English is the last column, so half of a two-character ending left behind would stick to the
  // value and fail the comparison.
  for (const char* eol : {"\r\n", "\n\r", "\n", "\r"}) {
    std::string table = std::string("Keys,English") + eol + "a,A" + eol + "b,B" + eol;
    auto rows = CSVReader::Read(table);
    ASSERT_EQ(rows.size(), 2u) << "line ending of " << strlen(eol);
    EXPECT_EQ(Text(rows[1], "English"), "B");
    EXPECT_EQ(Text(rows[1], "Keys"), "b");
  }
}

TEST(CsvReaderTest, RowsTakeTheColumnsTheyShareWithTheHeader) {
  auto rows =
      CSVReader::Read("Keys,English,Russian\nshort,Only\nlong,A,Б,extra,more\n,skipped\n\n");
  // Four lines follow the header, but the one with an empty first cell and the blank one give no
  // row. The short row simply lacks Russian, and the long one loses its two surplus cells.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].size(), 2u);
  EXPECT_EQ(Text(rows[0], "Russian"), "<none>");
  EXPECT_EQ(rows[1].size(), 3u);
  EXPECT_EQ(Text(rows[1], "Russian"), "Б");
}

TEST(CsvReaderTest, CellsReadAsNumbersWhereTheyCan) {
  auto rows = CSVReader::Read("Keys,A,B,C,D,E\nk,\"42\",007,1.50,12abc,a\\b\\\\c\n");
  ASSERT_EQ(rows.size(), 1u);
  // Quotes do not make a cell text: "42" in quotes is still an integer. 007 is one as well, so its
  // zeros are gone when it is turned back into text.
  EXPECT_EQ(rows[0].at("A"), CsvValue(int32_t(42)));
  EXPECT_EQ(Text(rows[0], "B"), "7");
  EXPECT_EQ(rows[0].at("C"), CsvValue(1.5f));
  EXPECT_EQ(Text(rows[0], "C"), "1.5");
  EXPECT_EQ(rows[0].at("D"), CsvValue(std::string("12abc")));
  EXPECT_EQ(Text(rows[0], "E"), "abc");  // backslashes go
}

// Only a plain decimal number is a number: words and codes the number parsers would also
// take come back as written.
TEST(CsvReaderTest, CellsThatAreNoPlainDecimalStayTextAsWritten) {
  const char* cells[] = {"Nan", "nan", "Infinity", "inf", "-inf", "1e5",
                         "1.",  ".5",  "-",        "1-2", "0x1F", "1.2.3"};
  std::string table = "Keys";
  std::string line = "k";
  // Each cell gets a column of its own, C0 onwards, so a failure names the one cell that was
  // misread.
  for (size_t i = 0; i < std::size(cells); ++i) {
    table += ",C" + std::to_string(i);
    line += std::string(",") + cells[i];
  }
  auto rows = CSVReader::Read(table + "\n" + line + "\n");
  ASSERT_EQ(rows.size(), 1u);
  for (size_t i = 0; i < std::size(cells); ++i)
    EXPECT_EQ(rows[0].at("C" + std::to_string(i)), CsvValue(std::string(cells[i]))) << cells[i];
  // The other side of the rule: a minus followed by digits, with or without a fraction, is still a
  // number.
  auto numbers = CSVReader::Read("Keys,A,B\nk,-12,-0.250\n");
  EXPECT_EQ(numbers[0].at("A"), CsvValue(int32_t(-12)));
  EXPECT_EQ(Text(numbers[0], "B"), "-0.25");
}

TEST(CsvReaderTest, HeaderCellsStayAsWrittenAndARepeatedHeaderKeepsTheLastValue) {
  // Unlike data cells, header cells keep their spaces and quotes, so a lookup must spell them the
  // same way. Both X columns write to one key, and the later 2 replaces the 1.
  auto rows = CSVReader::Read("Keys, English,\"Russian\",X,X\nk,a,b,1,2\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0], " English"), "a");
  EXPECT_EQ(Text(rows[0], "\"Russian\""), "b");
  EXPECT_EQ(Text(rows[0], "X"), "2");
}

TEST(CsvReaderTest, ALeadingByteOrderMarkDoesNotHideTheFirstHeader) {
  auto rows = CSVReader::Read("\xEF\xBB\xBFKeys,English\r\nplay,Play\r\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0], "Keys"), "play");
}

TEST(CsvReaderTest, TablesOfOneLineOrNoneHaveNoRows) {
  EXPECT_TRUE(CSVReader::Read("").empty());
  EXPECT_TRUE(CSVReader::Read("Keys,English").empty());
  EXPECT_EQ(CSVReader::Read("Keys,English\n").size(), 0u);  // the empty second line is skipped
}

class CsvReaderLogTest : public test::EngineTest {};

TEST_F(CsvReaderLogTest, ALineBreakInsideQuotesSplitsTheCellAndIsLoggedWhileTheRestReads) {
  // A cell cannot span lines: each half carries one quote, so the first does not split.
  auto rows = CSVReader::Read("Keys,English\nfirst,\"one\ntwo\"\nlast,Last\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Text(rows[0], "Keys"), "first,\"one");
  EXPECT_EQ(Text(rows[1], "Keys"), "two");
  EXPECT_EQ(Text(rows[2], "English"), "Last");
  // One warning for each half, as each has an odd number of quotes.
  EXPECT_EQ(Logged(eng::log::Level::Warning, "unbalanced quotes"), 2);
}

TEST_F(CsvReaderLogTest, AMalformedLineKeepsTheOtherRows) {
  auto rows = CSVReader::Read("Keys,English,Russian\nbad,\"open,still open,x\ngood,G,Г\n");
  // The malformed line still yields a row of its own, so the good one is at index 1.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[1], "Russian"), "Г");
  EXPECT_EQ(Logged(eng::log::Level::Warning, "line 2"), 1);
}

}  // namespace
