// The languages the product can speak, by the numbers stored in the preference store and
// the names used by text tables, sound folders and text files.
#pragma once

#include <cstdint>

#include "framework/core/enum_names.h"

namespace Languages {

// 1 to 39 match the engine's system-language numbers; 50 to 53 exist only here.
enum class Language : int32_t {
  // The number is what a saved preference holds, so an existing value must keep its meaning: if
  // German moved off 15, a stored 15 would read back as another language. Zero is also what a
  // value-initialised Language gives, and the default argument of the PathInfo queries.
  None = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  // Values 40 to 49 have no enumerator, yet the fixed int32_t base lets a cast from a stored 45
  // succeed and match no case or name entry.
  Hindi = 50,
  Filipino = 51,
  Kazakh = 52,
  // Distinct from Chinese (6), with its own number and name.
  Taiwanese = 53,
};

}  // namespace Languages

// Specialised at global scope because Tesk does not enclose Languages; it must be visible before
// anything uses the names of Language.
template <>
struct Tesk::EnumNames<Languages::Language> {
  using T = Languages::Language;
  // Nothing ties this table to the enum, so a new enumerator needs its own row. Paths use the name
  // in lower case, SerboCroatian becoming "serbocroatian", so changing a string also changes where
  // files are looked up.
  static constexpr EnumEntry<T> entries[] = {
      {T::None, "None"},
      {T::Arabic, "Arabic"},
      {T::Basque, "Basque"},
      {T::Belarusian, "Belarusian"},
      {T::Bulgarian, "Bulgarian"},
      {T::Catalan, "Catalan"},
      {T::Chinese, "Chinese"},
      {T::Czech, "Czech"},
      {T::Danish, "Danish"},
      {T::Dutch, "Dutch"},
      {T::English, "English"},
      {T::Estonian, "Estonian"},
      {T::Faroese, "Faroese"},
      {T::Finnish, "Finnish"},
      {T::French, "French"},
      {T::German, "German"},
      {T::Greek, "Greek"},
      {T::Hebrew, "Hebrew"},
      {T::Hungarian, "Hungarian"},
      {T::Icelandic, "Icelandic"},
      {T::Indonesian, "Indonesian"},
      {T::Italian, "Italian"},
      {T::Japanese, "Japanese"},
      {T::Korean, "Korean"},
      {T::Latvian, "Latvian"},
      {T::Lithuanian, "Lithuanian"},
      {T::Norwegian, "Norwegian"},
      {T::Polish, "Polish"},
      {T::Portuguese, "Portuguese"},
      {T::Romanian, "Romanian"},
      {T::Russian, "Russian"},
      {T::SerboCroatian, "SerboCroatian"},
      {T::Slovak, "Slovak"},
      {T::Slovenian, "Slovenian"},
      {T::Spanish, "Spanish"},
      {T::Swedish, "Swedish"},
      {T::Thai, "Thai"},
      {T::Turkish, "Turkish"},
      {T::Ukrainian, "Ukrainian"},
      {T::Vietnamese, "Vietnamese"},
      {T::Hindi, "Hindi"},
      {T::Filipino, "Filipino"},
      {T::Kazakh, "Kazakh"},
      {T::Taiwanese, "Taiwanese"},
  };
};
