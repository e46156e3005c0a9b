/*
 * Looks up a text by key and language in a table held in process state. Find reads the file on
 * first use and again when its path changes; every other call is answered from memory. Callers get
 * copies, so a later reread cannot invalidate them.
 */
#include "framework_texts.h"

#include <map>
#include <unordered_map>

#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "framework/core/tesk_debug.h"
#include "framework/localization/csv_reader.h"

namespace Tesk::Localization::FrameworkTexts {
namespace {

using Row = std::unordered_map<std::string, std::string>;  // language to text

struct State {
  std::string read_from;  // the file the table was read from; empty until read
  std::map<std::string, Row, std::less<>> rows;
};

State& S() { return eng::ProcessState::Get<State>(); }

void Read(State& s, const std::string& path) {
  // Recorded before the read, so a file that fails is not tried again, nor the warning repeated,
  // while the path stays the same; the table is then empty.
  s.read_from = path;
  s.rows.clear();
  std::string error;
  std::optional<std::string> data = eng::Files::Read(path, eng::ReadLimits::kTextTable, &error);
  if (!data) {
    Utility::TeskDebugExtensions::Warning(Utility::TeskDebug::Localization,
                                          "Framework texts not read: " + error);
    return;
  }
  for (const CsvRow& row : CSVReader::Read(*data)) {
    auto key_cell = row.find("Keys");
    if (key_cell == row.end()) continue;
    std::string key = TrimWhiteSpace(CSVReader::ToText(key_cell->second));
    // A key in square brackets, such as "[menu]", is not stored as a text.
    if (key.empty() || (key.front() == '[' && key.back() == ']')) continue;
    Row texts;
    for (const auto& [header, value] : row)
      if (header != "Keys") texts[TrimWhiteSpace(header)] = CSVReader::ToText(value);
    // emplace keeps the first row of a repeated key; later ones are ignored.
    s.rows.emplace(std::move(key), std::move(texts));
  }
}

}  // namespace

std::optional<std::string> Find(std::string_view key, std::string_view language) {
  State& s = S();
  // Read again only when the assets folder moved (tests give each run its own).
  std::string path = eng::Paths::assetsPath() + "/" + std::string(kTablePath);
  if (s.read_from != path) Read(s, path);
  auto row = s.rows.find(key);
  if (row == s.rows.end()) return std::nullopt;
  auto text = row->second.find(std::string(language));
  if (text == row->second.end() || text->second.empty()) return std::nullopt;
  return text->second;
}

}  // namespace Tesk::Localization::FrameworkTexts
