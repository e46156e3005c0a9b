// One language's framework texts: a list of key and text pairs, read from a JSON, XML or
// comma-separated text file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/enum_names.h"
#include "framework/core/language.h"

namespace Tesk {

// The format of the framework's text files; the two JSON and the two XML forms read alike.
enum class TextFormat : uint8_t {
  none = 0,
  JsonSingleRoot = 1,
  XmlSingleRoot = 2,
  Obsolete = 3,  // comma-separated; refused by the loader
  JsonSeveralRoot = 4,
  XmlSeveralRoot = 5,
};

}  // namespace Tesk

template <>
struct Tesk::EnumNames<Tesk::TextFormat> {
  using T = Tesk::TextFormat;
  static constexpr EnumEntry<T> entries[] = {
      {T::none, "none"},
      {T::JsonSingleRoot, "JsonSingleRoot"},
      {T::XmlSingleRoot, "XmlSingleRoot"},
      {T::Obsolete, "Obsolete"},
      {T::JsonSeveralRoot, "JsonSeveralRoot"},
      {T::XmlSeveralRoot, "XmlSeveralRoot"},
  };
};

namespace Tesk::Localization {

struct LocalTextData {
  std::string key;
  std::string text;
  bool operator==(const LocalTextData&) const = default;
};

struct LocalizationText {
  static constexpr std::string_view empty = "####";

  // Parses one file. A document that does not parse, or is not a text record, is a failure
  // with no result. `lang_key` names the column read from the comma-separated form.
  static bool TryParse(std::string_view content, TextFormat format,
                       std::optional<LocalizationText>& result, std::string_view lang_key);

  // The text of the first entry with `key`; else `defVal` when not empty; else "####"
  // with an error.
  std::string operator()(std::string_view key, std::string_view defVal) const;

  Languages::Language loaded_lang = Languages::Language::None;  // set after loading
  std::vector<LocalTextData> data;
};

}  // namespace Tesk::Localization
