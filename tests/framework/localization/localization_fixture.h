// An engine with an empty assets folder of its own and the device locale under the test's
// control.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/paths.h"
#include "engine/core/prefs.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/languages.h"
#include "framework/localization/loadable_lang_text.h"
#include "framework/localization/localization_manager.h"
#include "support/engine_fixture.h"

namespace test {

// Keeps the machine's locale out of the tests: the three variables are saved and cleared before a
// test and put back after it. A derived fixture that sets LANG must do so after this SetUp, or the
// value is cleared again.
class LocalizationTest : public EngineTest {
 protected:
  using Language = Languages::Language;

  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      // An unset variable is kept apart from one set to an empty string, so TearDown can restore
      // either state exactly.
      saved_env_[Index(name)] = value ? std::optional<std::string>(value) : std::nullopt;
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      auto& value = saved_env_[Index(name)];
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
    EngineTest::TearDown();
  }
  // What every engine run of these tests starts from, the next launch's too.
  void Started() override {
    assets_ = dataDir() + "/assets";
    std::filesystem::create_directories(assets_);
    eng::Paths::SetAssetsPath(assets_);
    Tesk::Localization::LoadableLangText::set_allow_loopback_http(true);
  }

  static Tesk::TeskSettingsData& settings() { return Tesk::TeskSettings::settings(); }

  void WriteAsset(const std::string& path, const std::string& text) const {
    std::filesystem::path file = assets_ + "/" + path;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // method returns.
    std::ofstream(file, std::ios::binary) << text;
  }
  const std::string& assets() const { return assets_; }

  // Nothing is escaped: a quote or backslash in either argument would break the JSON.
  static std::string JsonTexts(const std::string& key, const std::string& text) {
    return R"({"data":[{"key":")" + key + R"(","text":")" + text + R"("}]})";
  }

 private:
  // Works for these three names alone: LC_ALL gives 0 and LC_MESSAGES 1 by their fourth letter,
  // LANG gives 2 by its second.
  static int Index(const char* name) { return name[1] == 'C' ? (name[3] == 'A' ? 0 : 1) : 2; }
  std::string assets_;
  std::optional<std::string> saved_env_[3];
};

}  // namespace test
