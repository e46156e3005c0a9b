// An engine whose assets folder is a fresh temporary one, for writing settings files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/paths.h"
#include "framework/core/game_settings_file.h"
#include "framework/core/settings_loader.h"
#include "framework/core/tesk_settings.h"
#include "support/engine_fixture.h"

namespace test {

class SettingsTest : public EngineTest {
 protected:
  // Every run, the next launch's too, reads its settings from the same assets folder.
  void Started() override {
    assets_ = dataDir() + "/assets";
    std::filesystem::create_directories(assets_ + "/settings");
    eng::Paths::SetAssetsPath(assets_);
  }

  void WriteSettings(const std::string& name, const std::string& text) const {
    std::ofstream(assets_ + "/settings/" + name + ".json") << text;
  }
  // The product's own settings file, as shipped.
  static nlohmann::json ShippedProjectSettings() {
    const char* shipped = std::getenv("FIELDSHOT_ASSETS");
    std::ifstream in(std::string(shipped ? shipped : "assets") + "/settings/ProjectSettings.json");
    return nlohmann::json::parse(in);
  }
  const std::string& assets() const { return assets_; }

 private:
  std::string assets_;
};

}  // namespace test
