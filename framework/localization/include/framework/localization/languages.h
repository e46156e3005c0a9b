// The language rules: which languages the product offers, the device language at first
// start, the stored choice, the fallbacks and the next language of a language button.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/delegate.h"
#include "framework/core/language.h"

namespace Languages {

// The engine's system-language numbers beyond the shared range 1 to 39.
inline constexpr int kSystemAfrikaans = 0;
inline constexpr int kSystemChineseSimplified = 40;
inline constexpr int kSystemChineseTraditional = 41;
inline constexpr int kSystemUnknown = 42;

inline constexpr const char* kCurrentLanguageKey = "CurrentLanguage";

// The settings' list, in authored order.
const std::vector<Language>& available_languages();
bool IsAvailable(Language lang);
// Position in the settings' local-storage list, or -1; None always gives -1.
int IndexOfLocalStorage(Language lang);
bool IsLocalStorage(Language lang);

Language GetLanguage();
std::string GetLanguageName();
void SetLanguage(Language lang);
// The first available language named exactly `lname`; nothing when none is.
void SetLanguageByName(std::string_view lname);
// Stores the choice and asks for the preference store to be saved next frame.
void SaveSetting(Language lang);

// English when the list is empty or holds it; otherwise the list's first language.
Language GetMainLanguage();
// The next available language after the current one, wrapping round.
Language GetNextLanguage();
// The device language in this system's numbers (may name no language: 42 is unknown).
Language GetSystemLanguage();
// The stored language when it is still offered, else the device language with fallbacks.
Language DetectLanguage(bool checkAvailable);
// Russian for Belarusian, Latvian, Lithuanian and Ukrainian.
Language GetOverrideLanguage(Language target);
bool IsMuslim();

void AddOnLangChange(Tesk::Delegate<void(Language)> handler);
void RemoveOnLangChange(const Tesk::Delegate<void(Language)>& handler);

// A language by its name, ignoring case.
std::optional<Language> ParseLanguageName(std::string_view name);
// The engine's system-language number for a POSIX locale such as "pt_BR.UTF-8".
int SystemLanguageFromLocale(std::string_view locale);
// The device's system-language number: the --lang override, else LC_ALL, LC_MESSAGES, LANG.
int DeviceSystemLanguage();
// Stands for the device language in this run (--lang); nullopt goes back to the locale.
// A name of a language or a locale; false when it is neither.
bool SetDeviceLanguageOverride(std::optional<std::string_view> name);

}  // namespace Languages
