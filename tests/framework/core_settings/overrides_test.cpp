/*
 * Starts the program's settings again and again with different `--set NAME=VALUE` arguments and
 * checks what the framework's settings and the game's own settings file then return. `LoadWith` is
 * the path for most tests: it begins a new run, parses a command line and loads the settings,
 * giving back the first error or nothing. Overrides live for one run and leave the files alone.
 * Tests of the game file itself rewrite it and call `NextRun`, so that the new text is read.
 */
#include <gtest/gtest.h>

#include "engine/core/flags.h"
#include "framework/core/awake_static.h"
#include "settings_fixture.h"

namespace {

using Tesk::GameSettingsFile;
using Tesk::TeskSettings;
using Level = eng::log::Level;

// Writes both files before each test: the shipped framework settings, and a small game file with
// one text, one whole number, one fraction and one switch, so that each kind of value can be
// overridden and misread.
struct Overrides : test::SettingsTest {
  void SetUp() override {
    SettingsTest::SetUp();
    WriteSettings("ProjectSettings", ShippedProjectSettings().dump());
    WriteSettings("GameSettings",
                  R"({"weather_host": "https://weather.fieldshot.example", "retries": 6,
                      "gap_seconds": 2.5, "weather_on": true})");
  }
  // The error of the next launch, with `overrides` given on its command line.
  std::optional<std::string> LoadWith(std::vector<const char*> overrides) {
    // The new run comes first, so overrides from an earlier call in the same test are gone before
    // these are parsed.
    NextRun();
    eng::FlagParser parser;
    Tesk::AddSettingsFlags(parser);
    // Slot 0 is the program's name, as in a real `argv`; the overrides follow as pairs of `--set`
    // and `NAME=VALUE`.
    std::vector<const char*> argv = {"fieldshot"};
    for (const char* o : overrides) {
      argv.push_back("--set");
      argv.push_back(o);
    }
    // A malformed argument may be refused here or in `LoadSettings`. Both errors come back the
    // same way, so callers need not know which step found it.
    if (auto error = parser.Parse(int(argv.size()), argv.data())) return error;
    return Tesk::LoadSettings();
  }
};

TEST_F(Overrides, GoodOverridesChangeEitherFileForThisRun) {
  ASSERT_EQ(LoadWith({"first_scene_name=Game Scene", "transition_duration=0.25",
                      "available_languages=[\"German\"]", "transition_method=None",
                      "static_awake_initialization=false", "weather_host=http://127.0.0.1:8080",
                      "retries=3", "gap_seconds=4", "weather_on=false", "click_btn_sound=a=b"}),
            std::nullopt);
  const auto& s = TeskSettings::settings();
  EXPECT_EQ(s.first_scene_name, "Game Scene");
  EXPECT_FLOAT_EQ(s.transition_duration, 0.25f);
  EXPECT_EQ(s.available_languages, std::vector{Languages::Language::German});
  EXPECT_EQ(s.transition_method, Tesk::SceneManagement::TransitionMethod::None);
  // The name ends at the first `=`, and later ones belong to the value: `click_btn_sound=a=b` sets
  // `a=b`.
  EXPECT_EQ(s.click_btn_sound, "a=b");
  EXPECT_FALSE(Tesk::AwakeStatic::enabled());
  EXPECT_EQ(GameSettingsFile::GetText("weather_host"), "http://127.0.0.1:8080");
  EXPECT_EQ(GameSettingsFile::GetInt("retries"), 3);
  EXPECT_DOUBLE_EQ(GameSettingsFile::GetNumber("gap_seconds"), 4);
  // The fallback is true, so false can only come from the override.
  EXPECT_FALSE(GameSettingsFile::GetBool("weather_on", true));
  // Six names of the framework file and four of the game file, counted together.
  EXPECT_EQ(Tesk::settingsOverrides().size(), 10u);

  // The next run without them reads the files as they are.
  ASSERT_EQ(LoadWith({}), std::nullopt);
  EXPECT_EQ(TeskSettings::settings().first_scene_name, "game");
  EXPECT_TRUE(Tesk::AwakeStatic::enabled());
  EXPECT_EQ(GameSettingsFile::GetInt("retries"), 6);
}

TEST_F(Overrides, ABadOverrideIsAnErrorThatNamesIt) {
  struct Case {
    const char* given;
    const char* error;
  };
  // The kind of value already held decides what is accepted: `retries` is 6 in the file and
  // refuses 1.5, while `gap_seconds` is 2.5 there and takes a whole 4 in the test above.
  const Case cases[] = {
      {"no_such_setting=1", "--set no_such_setting: no setting of this name"},
      {"transition_duration=fast", "--set transition_duration: expected a number"},
      {"audio_controller_debug=1", "--set audio_controller_debug: expected true or false"},
      {"locale_text_format=300", "--set locale_text_format: expected a whole number from 0 to 255"},
      {"audio_standard_lang=Klingon", "--set audio_standard_lang: expected one of the names"},
      {"available_languages=English", "--set available_languages: expected a list"},
      {"retries=1.5", "--set retries: expected a whole number"},
      {"gap_seconds=soon", "--set gap_seconds: expected a number"},
      {"weather_on=yes", "--set weather_on: expected true or false"},
      {"first_scene_name", "--set: expected NAME=VALUE"},
      {"=Game", "--set: expected NAME=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    auto error = LoadWith({c.given});
    ASSERT_TRUE(error);
    // `rfind` from position 0 is a test for a prefix, so the message may go on after the part
    // given in the table.
    EXPECT_EQ(error->rfind(c.error, 0), 0u) << *error;
  }
}

// The hidden menu's code opens its gate only as four digits; anything else keeps the gate
// shut, said once and without the value.
TEST_F(Overrides, TheHiddenMenuCodeIsFourDigitsOrNothing) {
  struct Case {
    const char* given;  // null: the shipped file's own (unset) value
    const char* code;
    const char* logged;
  };
  const Case cases[] = {
      {nullptr, "", "hidden_menu_code is not set"},
      {"hidden_menu_code=", "", "hidden_menu_code is not set"},
      {"hidden_menu_code=12a4", "", "hidden_menu_code is not four digits"},
      {"hidden_menu_code=12345", "", "hidden_menu_code is not four digits"},
      {"hidden_menu_code=123", "", "hidden_menu_code is not four digits"},
      {"hidden_menu_code= 1234", "", "hidden_menu_code is not four digits"},
      {"hidden_menu_code=٠١٢٣", "", "hidden_menu_code is not four digits"},  // not ASCII digits
      {"hidden_menu_code=0042", "0042", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given ? c.given : "(shipped)");
    std::vector<const char*> given;
    if (c.given) given.push_back(c.given);
    // A malformed code is no launch error: loading succeeds, and the complaint comes when the code
    // is asked for.
    ASSERT_EQ(LoadWith(given), std::nullopt);
    // Cleared after loading, so that the count below covers just the two calls that follow.
    lines.clear();
    EXPECT_EQ(TeskSettings::hiddenMenuCode(), c.code);
    // The second call must give the same answer without a second warning.
    EXPECT_EQ(TeskSettings::hiddenMenuCode(), c.code);
    EXPECT_EQ(Logged(Level::Warning, c.logged ? c.logged : "hidden_menu_code"), c.logged ? 1 : 0);
    // `hidden_menu_code=` is 17 characters long, so the rest is the value alone.
    std::string_view value = c.given ? std::string_view(c.given).substr(17) : "";
    // An empty value is skipped because an empty text is found in every line, which would fail the
    // check for no reason.
    for (const auto& [level, line] : lines)
      if (!value.empty()) {
        EXPECT_EQ(line.find(value), line.npos) << line;
      }
  }
}

TEST_F(Overrides, TheGameFileIsReadByNameWithAFallback) {
  EXPECT_EQ(GameSettingsFile::GetText("weather_host"), "https://weather.fieldshot.example");
  EXPECT_EQ(GameSettingsFile::GetText("missing_host", "fallback"), "fallback");
  EXPECT_EQ(GameSettingsFile::GetText("retries", "fallback"), "fallback");  // a number
  EXPECT_EQ(GameSettingsFile::GetInt("gap_seconds", 9), 9);                 // not whole
  // A whole number can be read as a number; the reverse fails, as 2.5 does for `GetInt` above.
  EXPECT_DOUBLE_EQ(GameSettingsFile::GetNumber("retries"), 6);
  EXPECT_EQ(Logged(Level::Warning, "'missing_host'"), 1);
  EXPECT_EQ(Logged(Level::Warning, "'retries' is not a text"), 1);

  // Objects and lists are dropped one by one, and the plain value beside them stays readable.
  WriteSettings("GameSettings", R"({"host": "h", "nested": {"a": 1}, "list": [1]})");
  NextRun();
  EXPECT_TRUE(GameSettingsFile::Has("host"));
  EXPECT_FALSE(GameSettingsFile::Has("nested"));
  EXPECT_FALSE(GameSettingsFile::Has("list"));
  EXPECT_EQ(Logged(Level::Warning, "'nested' is not a text, number or switch"), 1);

  // Text cut off in the middle spoils the whole file: no value is kept, and the source path is
  // empty as if nothing had been read.
  WriteSettings("GameSettings", "{\"host\": ");
  NextRun();
  EXPECT_FALSE(GameSettingsFile::Has("host"));
  EXPECT_EQ(GameSettingsFile::sourcePath(), "");
  EXPECT_EQ(Logged(Level::Warning,
                   "GameSettings (" + assets() + "/settings/GameSettings.json): not valid JSON"),
            1);
}

// The same name may stand in both places. The override goes to the framework setting, the game
// file keeps its own "Game", and the clash is a warning, not an error.
TEST_F(Overrides, AGameSettingNamedLikeAFrameworkOneIsPointedOut) {
  WriteSettings("GameSettings", R"({"first_scene_name": "Game"})");
  ASSERT_EQ(LoadWith({"first_scene_name=Other"}), std::nullopt);
  EXPECT_EQ(TeskSettings::settings().first_scene_name, "Other");
  EXPECT_EQ(GameSettingsFile::GetText("first_scene_name"), "Game");
  EXPECT_EQ(Logged(Level::Warning, "has the name of a framework setting"), 1);
}

}  // namespace
