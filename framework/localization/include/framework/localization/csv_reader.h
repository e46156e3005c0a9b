// The comma-separated text table: a header line of column names, then one row per line.
// A cell holding commas is written in double quotes; a cell cannot span lines.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tesk::Localization {

// A cell reads back as a 32-bit integer, a single-precision number or a text.
using CsvValue = std::variant<int32_t, float, std::string>;
using CsvRow = std::map<std::string, CsvValue>;

class CSVReader {
 public:
  static constexpr std::string_view SPLIT_RE = R"(,(?=(?:[^"]*"[^"]*")*(?![^"]*")))";
  static constexpr std::string_view LINE_SPLIT_RE = "\r\n|\n\r|\n|\r";

  // Rows in line order, each from header cell to value. Fewer than two lines give none.
  // A leading byte-order mark is dropped; a line with unbalanced quotes is logged.
  static std::vector<CsvRow> Read(std::string_view data);
  // The cell as text: numbers in their shortest form (a cell written 1.50 gives "1.5").
  static std::string ToText(const CsvValue& value);
};

// `text` without white space at either end.
std::string TrimWhiteSpace(std::string_view text);

}  // namespace Tesk::Localization
