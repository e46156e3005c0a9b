/*
 * Turns comma-separated text into rows that map header cells to typed values. Read cuts the text
 * into lines and the lines into cells, then cleans and types each cell and stores it under the
 * header cell at the same position. Lines and cells are views into the caller's text, which must
 * stay alive until Read returns; the finished rows own their strings.
 */
#include "framework/localization/csv_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "framework/core/tesk_debug.h"

namespace Tesk::Localization {
namespace {

// Text ending in a line break yields a last empty line, and empty text yields one empty line, so
// the result is never empty.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\n' && c != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // "\r\n" and "\n\r" end one line, not two.
    if (i + 1 < text.size() && (text[i + 1] == '\n' || text[i + 1] == '\r') && text[i + 1] != c)
      ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Splits at each comma followed by an even number of quotes up to the end of the line.
std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<size_t> quotes_after(line.size() + 1, 0);
  // Filled from the right: quotes_after[i] counts the quotes from i to the end. In a,"b,c",d the
  // three commas have 2, 1 and 0 quotes after them, so the middle one stays inside its cell.
  for (size_t i = line.size(); i-- > 0;) quotes_after[i] = quotes_after[i + 1] + (line[i] == '"');
  std::vector<std::string_view> cells;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ',' || quotes_after[i + 1] % 2 != 0) continue;
    cells.push_back(line.substr(start, i - start));
    start = i + 1;
  }
  cells.push_back(line.substr(start));
  return cells;
}

std::string CleanCell(std::string_view cell) {
  while (!cell.empty() && cell.front() == '"') cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == '"') cell.remove_suffix(1);
  std::string out;
  out.reserve(cell.size());
  for (char c : cell)
    if (c != '\\') out += c;
  return out;
}

// A number written plainly: an optional minus, digits, and a point with digits. The number
// parsers also take "nan", "inf", "infinity" and exponents, which in a text table are words
// ("Nan", "Infinity") or codes, never numbers.
bool IsPlainDecimal(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  // Without a point, the "1" lets the fraction test pass. "5." has an empty fraction and ".5" an
  // empty whole part, so both remain texts.
  std::string_view fraction = point == std::string_view::npos ? "1" : text.substr(point + 1);
  auto digits = [](std::string_view part) {
    return !part.empty() &&
           std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return digits(whole) && digits(fraction);
}

CsvValue ToValue(std::string text) {
  if (!IsPlainDecimal(text)) return text;
  const char* first = text.data();
  const char* last = first + text.size();
  int32_t integer = 0;
  // The integer counts only if it uses up the whole text: "1.50" stops at the point and
  // "3000000000" overflows, so both go on to the float. Leading zeros are lost: "007" becomes 7.
  auto [int_end, int_error] = std::from_chars(first, last, integer);
  if (!text.empty() && int_error == std::errc() && int_end == last) return integer;
  float number = 0;
  auto [float_end, float_error] = std::from_chars(first, last, number);
  if (!text.empty() && float_error == std::errc() && float_end == last) return number;
  return text;
}

}  // namespace

std::vector<CsvRow> CSVReader::Read(std::string_view data) {
  if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
  std::vector<std::string_view> lines = SplitLines(data);
  std::vector<CsvRow> rows;
  if (lines.size() < 2) return rows;
  std::vector<std::string_view> header = SplitCells(lines[0]);
  for (size_t l = 1; l < lines.size(); ++l) {
    std::vector<std::string_view> cells = SplitCells(lines[l]);
    // SplitCells gives at least one cell, so cells[0] exists even for a blank line, which is
    // skipped here like any row with an empty first cell.
    if (cells[0].empty()) continue;
    if (std::count(lines[l].begin(), lines[l].end(), '"') % 2 != 0)
      Utility::TeskDebugExtensions::Warning(Utility::TeskDebug::Localization,
                                            "CSVReader: unbalanced quotes in line " +
                                                std::to_string(l + 1) + ": " +
                                                std::string(lines[l]));
    CsvRow row;
    // Cells beyond the header are dropped, and columns the line does not reach are absent from the
    // row. A repeated header cell keeps its last value.
    for (size_t c = 0; c < std::min(header.size(), cells.size()); ++c)
      row[std::string(header[c])] = ToValue(CleanCell(cells[c]));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string CSVReader::ToText(const CsvValue& value) {
  if (auto* text = std::get_if<std::string>(&value)) return *text;
  if (auto* integer = std::get_if<int32_t>(&value)) return std::to_string(*integer);
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(value));
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

std::string TrimWhiteSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

}  // namespace Tesk::Localization
