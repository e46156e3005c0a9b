/*
 * Checks how the framework's settings file becomes the settings in memory. Each test takes the
 * shipped file, changes it as JSON or replaces it, writes it to the temporary assets folder and
 * then asks for the settings. The file is read at the first request of a run, so a test that
 * writes it more than once starts a new run or calls `LoadSettings` in between. The rule behind
 * most cases is that a bad field costs just that field, while a bad file costs all of them.
 */
#include <gtest/gtest.h>

#include "engine/core/input.h"
#include "engine/core/read_limits.h"
#include "framework/core/awake_static.h"
#include "framework/core/tesk_debug.h"
#include "settings_fixture.h"

namespace {

using Tesk::TeskSettings;
using Tesk::TeskSettingsData;
using Level = eng::log::Level;
using nlohmann::json;

using Settings = test::SettingsTest;

// The creation values, with this product's first scene and the languages it offers: all of
// them, the first nine in the order they came in.
TeskSettingsData ShippedData() {
  using L = Languages::Language;
  // Starts from the creation values and changes two fields, so a field added to the settings later
  // is compared without an edit here, as long as the shipped file holds its creation value.
  TeskSettingsData data;
  data.first_scene_name = "game";
  // Lists are compared with their order, so the same languages in another order would fail.
  data.available_languages = {
      L::English,   L::Russian,    L::Ukrainian,     L::German, L::French,    L::Spanish,
      L::Italian,   L::Portuguese, L::Polish,        L::Arabic, L::Basque,    L::Belarusian,
      L::Bulgarian, L::Catalan,    L::Chinese,       L::Czech,  L::Danish,    L::Dutch,
      L::Estonian,  L::Faroese,    L::Finnish,       L::Greek,  L::Hebrew,    L::Hungarian,
      L::Icelandic, L::Indonesian, L::Japanese,      L::Korean, L::Latvian,   L::Lithuanian,
      L::Norwegian, L::Romanian,   L::SerboCroatian, L::Slovak, L::Slovenian, L::Swedish,
      L::Thai,      L::Turkish,    L::Vietnamese,    L::Hindi,  L::Filipino,  L::Kazakh,
      L::Taiwanese};
  return data;
}

TEST_F(Settings, TheShippedFileHoldsTheCreationValuesAndTheProductsLanguages) {
  WriteSettings("ProjectSettings", ShippedProjectSettings().dump());
  EXPECT_EQ(TeskSettings::settings(), ShippedData());
  // The comparison above cannot tell a value that was read from one that was filled in. This shows
  // that the shipped file really has every field.
  EXPECT_TRUE(TeskSettings::defaultedFields().empty());
  EXPECT_EQ(TeskSettings::sourcePath(), assets() + "/settings/ProjectSettings.json");
  EXPECT_EQ(Logged(Level::Warning, "ProjectSettings"), 0);
}

TEST_F(Settings, ValuesOfTheFileAreRead) {
  json file = ShippedProjectSettings();
  file["transition_duration"] = 1.25;
  file["transition_method"] = "None";
  file["available_languages"] = {"German", "Hindi"};
  file["resized_capture_hotkey"] = "Space";
  // The largest value 32 bits can hold; one more is refused in the next test.
  file["custom_global_assets_version"] = 4294967295u;
  file["localized_text_path"] = {{"prefix", "https://fieldshot.example/t/"}, {"postfix", ".csv"}};
  // The field is a list, here with one group; that group is an object with exactly these three
  // keys.
  file["audio_groups"] = {
      {{"isMusicLike", true}, {"isSoloGroup", false}, {"volume_multiplier", 2}}};
  WriteSettings("ProjectSettings", file.dump());
  const TeskSettingsData& s = TeskSettings::settings();
  EXPECT_FLOAT_EQ(s.transition_duration, 1.25f);
  EXPECT_EQ(s.transition_method, Tesk::SceneManagement::TransitionMethod::None);
  EXPECT_EQ(s.available_languages,
            (std::vector{Languages::Language::German, Languages::Language::Hindi}));
  EXPECT_EQ(s.resized_capture_hotkey, eng::Input::KeyFromName("Space"));
  EXPECT_EQ(s.custom_global_assets_version, 0xFFFFFFFFu);
  EXPECT_EQ(s.localized_text_path, Tesk::PathInfo("https://fieldshot.example/t/", ".csv"));
  EXPECT_EQ(s.audio_groups, (std::vector<Tesk::Audio::AudioGroupSettings>{{true, false, 2}}));
  EXPECT_TRUE(TeskSettings::defaultedFields().empty());
}

// Each case spoils one field of an otherwise good file: that field alone takes its
// creation value, with a warning that names it; the rest of the file still counts.
TEST_F(Settings, AWrongOrMissingFieldTakesItsCreationValueAlone) {
  struct Case {
    const char* field;
    json value;  // null: the field is left out
  };
  // Nothing is converted: true is not a number, 1 is not a switch, and an enum needs its name.
  // Ranges are checked too: 256 is past the 255 allowed for the text format, and 4294967296 is one
  // past 32 bits. Inside a path or an audio group a missing key or an extra one spoils the whole
  // field, unlike an unknown field at the top level, which is ignored.
  const Case cases[] = {
      {"transition_duration", "fast"},
      {"transition_duration", true},
      {"audio_controller_debug", 1},
      {"first_scene_name", 7},
      {"available_languages", {"English", "Klingon"}},
      {"available_languages", "English"},
      {"audio_standard_lang", 30},
      {"locale_text_format", 1.5},
      {"locale_text_format", 256},
      {"custom_global_assets_version", 4294967296ull},
      {"custom_global_assets_version", -2},
      {"transition_method", 1},
      {"resized_capture_hotkey", "NoSuchKey"},
      {"localized_text_path", {{"prefix", 3}, {"postfix", ""}}},
      {"localized_text_path", {{"prefix", "a/"}}},
      {"audio_groups", {{{"isMusicLike", true}, {"isSoloGroup", false}}}},
      {"audio_groups",
       {{{"isMusicLike", true}, {"isSoloGroup", false}, {"volume_multiplier", 1}, {"x", 0}}}},
      {"asssetbundle_pathes", {{{"prefix", "a/"}, {"postfix", false}}}},
      {"static_awake_initialization", nullptr},
      {"store_page_base", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    json file = ShippedProjectSettings();
    file["first_scene_name"] = "Game";  // a good change next to the bad one
    // JSON null marks the rows about a missing field, so null itself is not tried as a value.
    if (c.value.is_null())
      file.erase(c.field);
    else
      file[c.field] = c.value;
    WriteSettings("ProjectSettings", file.dump());
    NextRun();
    // `NextRun` does not read the file; the `settings()` call below does. Clearing here leaves
    // exactly the warnings of that read.
    lines.clear();

    TeskSettingsData expected = ShippedData();
    // The shipped languages and first scene differ from the creation values, so these two fields
    // need their own expectation when they are the spoiled one. For the others the shipped value
    // and the creation value are the same.
    if (std::string(c.field) == "available_languages")
      expected.available_languages = TeskSettingsData{}.available_languages;
    expected.first_scene_name =
        std::string(c.field) == "first_scene_name" ? TeskSettingsData{}.first_scene_name : "Game";
    EXPECT_EQ(TeskSettings::settings(), expected);
    EXPECT_EQ(TeskSettings::defaultedFields(), std::vector<std::string>{c.field});
    // The two counts belong together: one warning names the field, and it is the only warning
    // about the file.
    EXPECT_EQ(Logged(Level::Warning, "field '" + std::string(c.field) + "'"), 1);
    EXPECT_EQ(Logged(Level::Warning, "ProjectSettings"), 1);
  }
}

TEST_F(Settings, AnUnknownFieldIsNamedAndIgnored) {
  json file = ShippedProjectSettings();
  file["colour_of_sky"] = "red";
  file["scene_loader_debug"] = true;
  WriteSettings("ProjectSettings", file.dump());
  // The unknown field does not stop the known one beside it from being read.
  EXPECT_TRUE(TeskSettings::settings().scene_loader_debug);
  EXPECT_TRUE(TeskSettings::defaultedFields().empty());
  EXPECT_EQ(Logged(Level::Warning, "unknown field 'colour_of_sky'"), 1);
}

TEST_F(Settings, AnUnreadableFileGivesEveryCreationValue) {
  // Broken syntax, valid JSON that is not an object, and an empty file all end the same way.
  const std::string files[] = {
      "{\"first_scene_name\": \"Game\",", "[1, 2]", "\"text\"", "",
      // Well formed, but past the most a settings file may be.
      "{\"first_scene_name\": \"" + std::string(eng::ReadLimits::kSettings.bytes, 'x') + "\"}"};
  for (const std::string& text : files) {
    // Cut to 40 characters because the last text is longer than the size limit and would flood the
    // failure message.
    SCOPED_TRACE(text.substr(0, 40));
    WriteSettings("ProjectSettings", text);
    NextRun();
    lines.clear();
    EXPECT_EQ(TeskSettings::settings(), TeskSettingsData{});
    EXPECT_EQ(TeskSettings::sourcePath(), "");
    EXPECT_EQ(Logged(Level::Warning, "every field takes its creation value"), 1);
  }
  // A missing file gives the same values as an unreadable one, but its warning says so, which lets
  // a reader of the log tell the two apart.
  std::filesystem::remove(assets() + "/settings/ProjectSettings.json");
  NextRun();
  lines.clear();
  EXPECT_EQ(TeskSettings::settings(), TeskSettingsData{});
  EXPECT_EQ(Logged(Level::Warning, "no settings file; every field takes its creation value"), 1);
}

TEST_F(Settings, TheFileSetsTheStartUpGateAndTheLogChannels) {
  using Tesk::Utility::TeskDebug;
  using Tesk::Utility::TeskDebugExtensions;
  json file = ShippedProjectSettings();
  file["static_awake_initialization"] = false;
  file["scene_loader_debug"] = true;
  WriteSettings("ProjectSettings", file.dump());
  // Nothing has asked for the settings yet in this test, so the gate must get the file's value by
  // itself. A closed gate is reported by throwing.
  EXPECT_THROW(Tesk::AwakeStatic::Done("Test"), Tesk::AwakeStatic::SkipAwakeStatic);
  EXPECT_FALSE(Tesk::AwakeStatic::enabled());
  EXPECT_TRUE(TeskDebugExtensions::IsEnabled(TeskDebug::SceneLoader));
  EXPECT_FALSE(TeskDebugExtensions::IsEnabled(TeskDebug::Audio));

  WriteSettings("ProjectSettings", ShippedProjectSettings().dump());
  // The settings were already read in this run, so the rewritten file counts only after an
  // explicit load. The gate and the log channels must both follow it.
  Tesk::LoadSettings();
  EXPECT_NO_THROW(Tesk::AwakeStatic::Done("Test"));
  EXPECT_FALSE(TeskDebugExtensions::IsEnabled(TeskDebug::SceneLoader));
  try {
    throw Tesk::AwakeStatic::SkipAwakeStatic();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "by Tesk Settings.");
  }
}

TEST_F(Settings, DerivedVersionFolder) {
  eng::Application::SetIdentity("com.fieldshot.game", "1.4.2");
  TeskSettingsData s;
  // As created, the version is 1 but the folder is empty, so paths get no version part.
  EXPECT_EQ(s.global_assets_version(), 1u);
  EXPECT_EQ(s.global_assets_version_folder(), "");
  s.custom_global_assets_version = 0;
  // Zero means the application's own version, with its digits joined: 1.4.2 gives 142.
  EXPECT_EQ(s.global_assets_version(), 142u);
  EXPECT_EQ(s.global_assets_version_folder(), "142");
  s.custom_global_assets_version = 12;
  EXPECT_EQ(s.global_assets_version_folder(), "12");
}

}  // namespace
