/*
 * Checks how the language is chosen, stored and announced. The locale variables or the --lang flag
 * give the device's language; start-up weighs it against the stored number and the languages on
 * offer, then stores and announces the outcome. Prefs, settings and environment feed that choice,
 * so the tests set them before calling StartUp. The recorded announcements also show when a change
 * was announced again or not at all.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/flags.h"
#include "framework/localization/init_localization.h"
#include "localization_fixture.h"

namespace {

using Languages::Language;

class LanguagesTest : public test::LocalizationTest {
 protected:
  // Starts up as the application does, recording each announced language.
  void StartUp() {
    // Subscribed before Init, so the announcement made during start-up is recorded too.
    Tesk::LocalizationManager::OnLanguageLoaded() +=
        Tesk::Delegate<void(Language)>([this](Language lang) { announced.push_back(lang); });
    Tesk::InitLocalization::Init();
  }
  std::vector<Language> announced;
};

TEST_F(LanguagesTest, DeviceLocalesMapToTheEngineNumbersAndTheirLanguages) {
  // Number and language are checked apart because they need not match: Catalan is device number 5
  // but maps to Spanish, and 40 and 41 are both Chinese. Encoding and modifier suffixes do not
  // matter, and a dash works like an underscore. The unknown 42 is passed through as it is, not
  // turned into None.
  struct Case {
    const char* locale;
    int number;
    Language language;
  } cases[] = {
      {"ru_RU.UTF-8", 30, Language::Russian},
      {"en_US", 10, Language::English},
      {"ca_ES.UTF-8@valencia", 5, Language::Spanish},
      {"zh_CN.UTF-8", 40, Language::Chinese},
      {"zh_TW", 41, Language::Chinese},
      {"pt-BR", 28, Language::Portuguese},
      {"nb_NO", 26, Language::Norwegian},
      {"af_ZA", 0, Language::None},
      {"C", 42, Language(42)},
      {"POSIX", 42, Language(42)},
  };
  for (const Case& c : cases) {
    setenv("LANG", c.locale, 1);
    EXPECT_EQ(Languages::DeviceSystemLanguage(), c.number) << c.locale;
    EXPECT_EQ(Languages::GetSystemLanguage(), c.language) << c.locale;
  }
}

// Each variable is added over the weaker ones still set, so French beats German and then Italian
// beats both. With all three unset the device's language is unknown.
TEST_F(LanguagesTest, LcAllThenLcMessagesThenLangDecide) {
  setenv("LANG", "de_DE", 1);
  setenv("LC_MESSAGES", "fr_FR", 1);
  EXPECT_EQ(Languages::GetSystemLanguage(), Language::French);
  setenv("LC_ALL", "it_IT", 1);
  EXPECT_EQ(Languages::GetSystemLanguage(), Language::Italian);
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
  EXPECT_EQ(Languages::DeviceSystemLanguage(), Languages::kSystemUnknown);
}

TEST_F(LanguagesTest, FirstStartInUkrainianWithoutUkrainianMakesRussianReadyAndStoresIt) {
  setenv("LANG", "uk_UA.UTF-8", 1);
  StartUp();
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
  EXPECT_EQ(eng::Prefs::GetInt("CurrentLanguage"), 30);
  // Exactly one announcement, of the replacement; Ukrainian itself is never announced.
  EXPECT_EQ(announced, std::vector<Language>{Language::Russian});
}

TEST_F(LanguagesTest, AnUnknownDeviceLanguageFallsBackToTheMainLanguage) {
  setenv("LANG", "C", 1);
  StartUp();
  EXPECT_EQ(Languages::GetLanguage(), Language::English);
  // The offer changes after English was stored, and the first entry, German, becomes the main
  // language.
  settings().available_languages = {Language::German, Language::Russian};
  EXPECT_EQ(Languages::DetectLanguage(true), Language::German);  // stored English is gone
  // With false there is no fallback: the device's unknown 42 comes back as it is.
  EXPECT_EQ(Languages::DetectLanguage(false), Language(42));
  eng::Prefs::SetInt("CurrentLanguage", 45);  // names no language
  EXPECT_EQ(Languages::DetectLanguage(true), Language::German);
  EXPECT_EQ(Logged(eng::log::Level::Warning, "The stored language 45 is not offered"), 1);
  eng::Prefs::SetInt("CurrentLanguage", int(Language::Russian));
  EXPECT_EQ(Languages::DetectLanguage(true), Language::Russian);
}

TEST_F(LanguagesTest, TheStoredLanguageWinsOverTheLangFlag) {
  eng::FlagParser flags;
  Tesk::AddLocalizationFlags(flags);
  const char* argv[] = {"fieldshot", "--lang", "english"};
  // Parse returns an error, so a false result means the flags were accepted.
  ASSERT_FALSE(flags.Parse(3, argv));
  eng::Prefs::SetInt("CurrentLanguage", int(Language::Russian));
  StartUp();
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);

  // Once the stored language is no longer offered, the flag stands for the device again.
  NextRun();
  // Russian leaves the offer, so the stored 30 cannot be used; the flag's English is taken and
  // stored as 10.
  settings().available_languages = {Language::English, Language::German};
  ASSERT_FALSE(flags.Parse(3, argv));
  StartUp();
  EXPECT_EQ(Languages::GetLanguage(), Language::English);
  EXPECT_EQ(eng::Prefs::GetInt("CurrentLanguage"), 10);
}

TEST_F(LanguagesTest, TheLangFlagTakesNamesAndLocalesAndRefusesTheRest) {
  eng::FlagParser flags;
  Tesk::AddLocalizationFlags(flags);
  // Names are taken in any case, and locales work too. Catalan becomes Spanish here just as it
  // does for a device locale.
  for (auto [value, expected] :
       {std::pair{"Ukrainian", Language::Ukrainian}, std::pair{"catalan", Language::Spanish},
        std::pair{"hindi", Language::Hindi}, std::pair{"ru_RU", Language::Russian}}) {
    const char* argv[] = {"fieldshot", "--lang", value};
    ASSERT_FALSE(flags.Parse(3, argv)) << value;
    EXPECT_EQ(Languages::GetSystemLanguage(), expected) << value;
  }
  const char* bad[] = {"fieldshot", "--lang", "Klingon"};
  auto error = flags.Parse(3, bad);
  ASSERT_TRUE(error);
  // The message has to name the refused value.
  EXPECT_NE(error->find("Klingon"), std::string::npos);
}

TEST_F(LanguagesTest, SettingTheSameLanguageDoesNothingAndAnUnofferedOneReannouncesTheOld) {
  setenv("LANG", "en_GB", 1);
  StartUp();
  // Drops the start-up announcement, so what follows comes from SetLanguage alone.
  announced.clear();
  Languages::SetLanguage(Language::English);
  EXPECT_TRUE(announced.empty());
  // German is not offered: an error is logged, English stays, and it is announced once more.
  Languages::SetLanguage(Language::German);
  EXPECT_EQ(Logged(eng::log::Level::Error, "Language are not available for project German"), 1);
  EXPECT_EQ(announced, std::vector<Language>{Language::English});
  // Unlike the flag, which took "english", this lookup minds the case, so the language does not
  // change.
  Languages::SetLanguageByName("russian");  // names match exactly
  EXPECT_EQ(Languages::GetLanguage(), Language::English);
  Languages::SetLanguageByName("Russian");
  EXPECT_EQ(Languages::GetLanguage(), Language::Russian);
  EXPECT_EQ(eng::Prefs::GetInt("CurrentLanguage"), 30);
}

TEST_F(LanguagesTest, NextLanguageWrapsAndListRulesHold) {
  settings().available_languages = {Language::English, Language::Russian, Language::French};
  setenv("LANG", "fr_FR", 1);
  StartUp();
  // French is the last of the three, so the next one wraps round to the first.
  EXPECT_EQ(Languages::GetNextLanguage(), Language::English);
  Languages::SetLanguage(Language::English);
  EXPECT_EQ(Languages::GetNextLanguage(), Language::Russian);
  // Latvian is replaced by Russian, while Polish comes back unchanged even though it is not on
  // offer.
  EXPECT_EQ(Languages::GetOverrideLanguage(Language::Latvian), Language::Russian);
  EXPECT_EQ(Languages::GetOverrideLanguage(Language::Polish), Language::Polish);
  settings().localized_local_storage = {Language::Russian};
  EXPECT_EQ(Languages::IndexOfLocalStorage(Language::Russian), 0);
  // A language not in the list gives -1, not an index to use.
  EXPECT_EQ(Languages::IndexOfLocalStorage(Language::None), -1);
  // Follows the device's locale: the language in use is still English, and there is no new start
  // after the change.
  setenv("LANG", "tr_TR", 1);
  EXPECT_TRUE(Languages::IsMuslim());
}

}  // namespace
