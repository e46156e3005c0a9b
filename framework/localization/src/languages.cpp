/*
 * Decides which language applies and carries requests to change it. Detection tries the stored
 * choice, then the device language, then a related language, then the main one, against the list
 * offered in the settings. The device language is an engine number, taken from the override or the
 * locale variables and then mapped to a Language. Reading, setting and change notices go through
 * LocalizationManager, which calls back into DetectLanguage while no language is loaded.
 */
#include "framework/localization/languages.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/tesk_debug.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/localization_manager.h"

namespace Languages {
namespace {

using Tesk::Utility::TeskDebug;
using Tesk::Utility::TeskDebugExtensions;

// The engine numbers a device language may carry, by ISO 639 code.
constexpr std::pair<std::string_view, int> kLocaleCodes[] = {
    {"af", 0},  {"ar", 1},  {"eu", 2},  {"be", 3},  {"bg", 4},  {"ca", 5},  {"zh", 6},  {"cs", 7},
    {"da", 8},  {"nl", 9},  {"en", 10}, {"et", 11}, {"fo", 12}, {"fi", 13}, {"fr", 14}, {"de", 15},
    {"el", 16}, {"he", 17}, {"iw", 17}, {"hu", 18}, {"is", 19}, {"id", 20}, {"in", 20}, {"it", 21},
    {"ja", 22}, {"ko", 23}, {"lv", 24}, {"lt", 25}, {"no", 26}, {"nb", 26}, {"nn", 26}, {"pl", 27},
    {"pt", 28}, {"ro", 29}, {"ru", 30}, {"sh", 31}, {"sr", 31}, {"hr", 31}, {"bs", 31}, {"sk", 32},
    {"sl", 33}, {"es", 34}, {"sv", 35}, {"th", 36}, {"tr", 37}, {"uk", 38}, {"vi", 39},
};

struct State {
  std::optional<int> device_override;  // a system-language number, from --lang
};

std::optional<int>& DeviceOverride() { return eng::ProcessState::Get<State>().device_override; }

// The engine's rules for its system-language number.
Language FromSystemNumber(int number) {
  // The locale table gives 5 for "ca", so such a device gets Spanish.
  if (number == 5) return Language::Spanish;
  if (number == kSystemChineseSimplified || number == kSystemChineseTraditional)
    return Language::Chinese;
  // A plain cast, so the enum has to keep the engine's numbering: "fr" gives 14 and becomes
  // Language(14).
  return Language(number);
}

Language MappedDeviceLanguage() {
  int number = DeviceSystemLanguage();
  // Languages beyond the engine's numbers come straight from --lang.
  if (number >= int(Language::Hindi)) return Language(number);
  return FromSystemNumber(number);
}

}  // namespace

const std::vector<Language>& available_languages() {
  return Tesk::TeskSettings::settings().available_languages;
}

bool IsAvailable(Language lang) {
  const auto& list = available_languages();
  return std::find(list.begin(), list.end(), lang) != list.end();
}

// Position of the language in the settings list, or -1 for None and for a language not listed.
int IndexOfLocalStorage(Language lang) {
  if (lang == Language::None) return -1;
  const auto& list = Tesk::TeskSettings::settings().localized_local_storage;
  auto it = std::find(list.begin(), list.end(), lang);
  return it == list.end() ? -1 : int(it - list.begin());
}

bool IsLocalStorage(Language lang) { return IndexOfLocalStorage(lang) >= 0; }

Language GetLanguage() { return Tesk::LocalizationManager::GetLanguage(); }

std::string GetLanguageName() { return Tesk::EnumName(GetLanguage()); }

// Does not check that the language is offered; LocalizationResources::InitLanguage refuses it if
// not.
void SetLanguage(Language lang) {
  TeskDebugExtensions::Log(TeskDebug::Localization, "SetLanguage: " + Tesk::EnumName(lang));
  Tesk::LocalizationManager::SetLanguage(lang);
}

// The name must match the enum name exactly, case included, and only offered languages are
// searched. An unknown name changes nothing.
void SetLanguageByName(std::string_view lname) {
  for (Language lang : available_languages())
    if (Tesk::EnumName(lang) == lname) return SetLanguage(lang);
}

void SaveSetting(Language lang) {
  eng::Prefs::SetInt(kCurrentLanguageKey, int(lang));
  Tesk::NextFrameCall::SavePrefs();
}

Language GetMainLanguage() {
  const auto& list = available_languages();
  // The empty list is tested first, so front() below always has an element.
  if (list.empty() || IsAvailable(Language::English)) return Language::English;
  return list.front();
}

Language GetNextLanguage() {
  const auto& list = available_languages();
  Language current = GetLanguage();
  auto it = std::find(list.begin(), list.end(), current);
  // A current language outside the list is returned as it is. Otherwise the search wraps: with
  // English and French offered, French is followed by English.
  if (it == list.end()) return current;
  return ++it == list.end() ? list.front() : *it;
}

Language GetSystemLanguage() {
  Language lang = MappedDeviceLanguage();
  TeskDebugExtensions::Log(TeskDebug::Localization, "Device language is " + Tesk::EnumName(lang));
  return lang;
}

// With checkAvailable the answer is an offered language, or English if the list is empty. Without
// it the raw device language may come back, offered or not. Example: nothing stored, device
// Ukrainian, English and Russian offered: Ukrainian is missing, its override Russian is found and
// returned. With only English and French offered, Russian fails too and GetMainLanguage gives
// English.
Language DetectLanguage(bool checkAvailable) {
  int number = eng::Prefs::GetInt(kCurrentLanguageKey, 0);
  // The stored number may match no enum value; the availability test is what keeps such a number
  // from being returned.
  auto stored = Language(number);
  if (stored != Language::None && IsAvailable(stored)) return stored;
  // A choice from an older product, or a damaged store: said once, at the start that
  // detects again (the quiet lookups pass false).
  if (stored != Language::None && checkAvailable)
    TeskDebugExtensions::Warning(TeskDebug::Localization,
                                 "The stored language " + std::to_string(number) +
                                     " is not offered; the language is detected again");
  Language lang = GetSystemLanguage();
  if (!checkAvailable) return lang;
  if (!IsAvailable(lang)) {
    lang = GetOverrideLanguage(lang);
    if (!IsAvailable(lang)) return GetMainLanguage();
  }
  return lang;
}

// A language without a substitute comes back unchanged, so the second test in DetectLanguage fails
// again and the main language is used.
Language GetOverrideLanguage(Language target) {
  switch (target) {
    case Language::Belarusian:
    case Language::Latvian:
    case Language::Lithuanian:
    case Language::Ukrainian:
      return Language::Russian;
    default:
      return target;
  }
}

bool IsMuslim() {
  // Judged by the device language, including the override, not by the language chosen in the
  // program.
  Language lang = MappedDeviceLanguage();
  return lang == Language::Arabic || lang == Language::Indonesian || lang == Language::Turkish ||
         lang == Language::Kazakh;
}

void AddOnLangChange(Tesk::Delegate<void(Language)> handler) {
  Tesk::LocalizationManager::OnLanguageLoaded() += std::move(handler);
}

void RemoveOnLangChange(const Tesk::Delegate<void(Language)>& handler) {
  Tesk::LocalizationManager::OnLanguageLoaded() -= handler;
}

// Ignores case, unlike SetLanguageByName, and knows every named language, offered or not.
std::optional<Language> ParseLanguageName(std::string_view name) {
  std::string lower = Tesk::Localization::LowerText(name);
  for (const auto& entry : Tesk::EnumNames<Language>::entries)
    if (Tesk::Localization::LowerText(entry.name) == lower) return entry.value;
  return std::nullopt;
}

// Drops the encoding and modifier, then the region: "pt_BR.UTF-8" becomes "pt_br", then "pt", and
// gives 28. A name such as "C" is not in the table and gives kSystemUnknown.
int SystemLanguageFromLocale(std::string_view locale) {
  std::string lower = Tesk::Localization::LowerText(locale.substr(0, locale.find_first_of(".@")));
  std::string_view code = std::string_view(lower).substr(0, lower.find_first_of("_-"));
  if (code == "zh") {
    // The script or region is looked for in the whole name, as the code has already lost it:
    // "zh_TW" and "zh-Hant" are traditional, plain "zh" is simplified.
    bool traditional = lower.find("tw") != std::string::npos ||
                       lower.find("hk") != std::string::npos ||
                       lower.find("hant") != std::string::npos;
    return traditional ? kSystemChineseTraditional : kSystemChineseSimplified;
  }
  for (const auto& [iso, number] : kLocaleCodes)
    if (iso == code) return number;
  return kSystemUnknown;
}

int DeviceSystemLanguage() {
  if (DeviceOverride()) return *DeviceOverride();
  // The first of these that is set decides, as it does for the C library's messages.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset. The first filled one is final even if unknown: LC_ALL=C
    // hides LANG=fr_FR.
    if (value && *value) return SystemLanguageFromLocale(value);
  }
  return kSystemUnknown;
}

// No name clears the override. A name is tried as a language name first, then as a locale; if
// neither fits, the result is false and the earlier override stays.
bool SetDeviceLanguageOverride(std::optional<std::string_view> name) {
  if (!name) {
    DeviceOverride().reset();
    return true;
  }
  if (auto lang = ParseLanguageName(*name); lang && *lang != Language::None) {
    // The override holds a system number, and Chinese has two; the bare name picks the simplified
    // one.
    DeviceOverride() = *lang == Language::Chinese ? kSystemChineseSimplified : int(*lang);
    return true;
  }
  int number = SystemLanguageFromLocale(*name);
  if (number == kSystemUnknown) return false;
  DeviceOverride() = number;
  return true;
}

}  // namespace Languages
