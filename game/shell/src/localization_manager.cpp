/*
 * Builds a table of texts from CSV rows, one row per key and one column per language, and answers
 * lookups from it. Init has to run first and replaces the whole table. GetString reads the current
 * language on each call, so a language switch needs no reload. A missing text falls back to the
 * main language, then to English, then to "####".
 */
#include "game/shell/localization_manager.h"

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "framework/localization/csv_reader.h"
#include "framework/localization/languages.h"

using Tesk::Localization::CSVReader;
using Tesk::Localization::TrimWhiteSpace;

std::string LocalizationManager::DefaultTablePath() {
  return eng::Paths::assetsPath() + "/text/GameTexts.csv";
}

void LocalizationManager::Init() {
  languages.clear();
  // Stays false until the table is complete again.
  ready_ = false;
  for (const Tesk::Localization::CsvRow& row : CSVReader::Read(strings)) {
    auto key_cell = row.find(std::string(KEY));
    std::string key =
        key_cell == row.end() ? "" : TrimWhiteSpace(CSVReader::ToText(key_cell->second));
    // A row with no key or a bracketed one, such as "[Menu]", adds nothing to the table. The empty
    // test comes first because front and back need at least one character.
    if (key.empty() || (key.front() == '[' && key.back() == ']')) continue;
    std::unordered_map<std::string, std::string> texts;
    for (const auto& [header, value] : row)
      if (header != KEY) texts[TrimWhiteSpace(header)] = TrimWhiteSpace(CSVReader::ToText(value));
    // Stored under the trimmed key, which is what callers ask for.
    if (!languages.emplace(key, std::move(texts)).second)
      eng::log::Error("LocalizationManager: the key '" + key +
                      "' is already in the table; its later row is skipped");
  }
  ready_ = true;
}

std::string LocalizationManager::GetString(std::string_view key) const {
  // The key is matched exactly as passed, while the table's keys were trimmed: " play" does not
  // find "play".
  auto row = languages.find(std::string(key));
  if (row == languages.end()) {
    eng::log::Info("WARNING: Does not exist key '" + std::string(key) + "'");
    return "####";
  }
  // A cell left empty (or only spaces) is no translation: a label must never go blank.
  auto text_in = [&texts = row->second](const std::string& language) -> const std::string* {
    auto text = texts.find(language);
    return text == texts.end() || text->second.empty() ? nullptr : &text->second;
  };
  std::string language = Languages::GetLanguageName();
  if (const std::string* text = text_in(language)) return *text;
  eng::log::Info("WARNING: Does not exist '" + language + "' string for key '" + std::string(key) +
                 "'.");
  for (const std::string& fallback :
       {Tesk::EnumName(Languages::GetMainLanguage()), std::string("English")})
    if (const std::string* text = text_in(fallback)) return *text;
  return "####";
}
