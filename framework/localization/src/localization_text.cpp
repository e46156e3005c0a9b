/*
 * Turns the content of a text file into a list of keys and texts, and looks texts up in it.
 * TryParse chooses the reader by format: XML and JSON go through the field mappings here, and the
 * table format through ParseTable, which takes the column of one language. Failures return false
 * and leave the result empty.
 */
#include "framework/localization/localization_text.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_record.h"
#include "engine/core/xml_record.h"
#include "framework/core/tesk_debug.h"
#include "framework/localization/csv_reader.h"

namespace Tesk::Localization {

void from_json(const nlohmann::json& j, LocalTextData& r) {
  // at() throws if the name is absent, so an entry lacking its key or text stops the reading
  // instead of becoming a blank entry.
  j.at("key").get_to(r.key);
  j.at("text").get_to(r.text);
}

void from_json(const nlohmann::json& j, LocalizationText& r) { j.at("data").get_to(r.data); }

void FromXml(eng::XmlFields& in, LocalTextData& r) {
  in.Element("key", r.key);
  in.Element("text", r.text);
}

void FromXml(eng::XmlFields& in, LocalizationText& r) { in.List("data", "LocalTextData", r.data); }

namespace {

void LogParseFailure(const std::string& error) {
  Utility::TeskDebugExtensions::Error(Utility::TeskDebug::Localization,
                                      "LocalizationText: " + error);
}

bool ParseTable(std::string_view content, std::optional<LocalizationText>& result,
                std::string_view lang_key) {
  std::vector<CsvRow> rows = CSVReader::Read(content);
  // Only the first row is tested for the language's column; a later row without it gets an empty
  // text.
  if (rows.empty() || !rows[0].contains(std::string(lang_key))) return false;
  LocalizationText table;
  for (const CsvRow& row : rows) {
    auto key = row.find("Keys");
    auto text = row.find(std::string(lang_key));
    // Both values are trimmed, so a key written as " play " is found as "play".
    table.data.push_back(
        {key == row.end() ? "" : TrimWhiteSpace(CSVReader::ToText(key->second)),
         text == row.end() ? "" : TrimWhiteSpace(CSVReader::ToText(text->second))});
  }
  result = std::move(table);
  return true;
}

}  // namespace

bool LocalizationText::TryParse(std::string_view content, TextFormat format,
                                std::optional<LocalizationText>& result,
                                std::string_view lang_key) {
  // Emptied first, so that no failing path leaves the caller with an earlier table.
  result.reset();
  switch (format) {
    case TextFormat::XmlSingleRoot:
    case TextFormat::XmlSeveralRoot: {
      auto read = eng::ReadXml<LocalizationText>(content, "LocalizationText");
      if (!read) return LogParseFailure(read.error), false;
      result = std::move(read.value);
      return true;
    }
    case TextFormat::JsonSingleRoot:
    case TextFormat::JsonSeveralRoot: {
      auto read = eng::ReadJson<LocalizationText>(content);
      if (!read) return LogParseFailure(read.error), false;
      result = std::move(read.value);
      return true;
    }
    case TextFormat::Obsolete:
      return ParseTable(content, result, lang_key);
    default:
      return false;
  }
}

// Returns the first entry with the key. A non-empty default stands in silently for a missing one;
// without it the key is logged and `empty` is returned.
std::string LocalizationText::operator()(std::string_view key, std::string_view defVal) const {
  for (const LocalTextData& entry : data)
    if (entry.key == key) return entry.text;
  if (!defVal.empty()) return std::string(defVal);
  Utility::TeskDebugExtensions::Error(Utility::TeskDebug::Localization,
                                      "Text with key '" + std::string(key) + "'  does not exist .");
  return std::string(empty);
}

}  // namespace Tesk::Localization
