// `cmake --install` into a staging folder: the files land in their usual places and the
// installed program runs on its installed assets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

TEST(Install, PutsEverythingInPlaceAndTheInstalledProgramFindsItsAssets) {
  fs::path stage = fs::temp_directory_path() / ("fieldshot-install-" + std::to_string(::getpid()));
  fs::remove_all(stage);
  test::Result install =
      test::RunProgram("DESTDIR=" + stage.string() + " " + std::string(FIELDSHOT_CMAKE),
                       "--install " + std::string(FIELDSHOT_BUILD_DIR) + " --prefix /usr");
  ASSERT_EQ(install.status, 0) << install.output;

  fs::path usr = stage / "usr";
  for (const char* file :
       {"bin/fieldshot", "share/fieldshot/settings/ProjectSettings.json",
        "share/fieldshot/art/balls/ball_0_classic.svg", "share/applications/fieldshot.desktop",
        "share/icons/hicolor/scalable/apps/fieldshot.svg"})
    EXPECT_TRUE(fs::is_regular_file(usr / file)) << file;

  // Away from the build and with no assets folder named, as an installed copy runs.
  std::string program = "env -u FIELDSHOT_ASSETS " + (usr / "bin/fieldshot").string();
  std::string args = "--headless --scene game --frames 1 --fixed-dt 0.02 --data-dir " +
                     (stage / "home").string() + " --dump-state " + (stage / "state.json").string();
  test::Result run = test::RunProgram(program, args);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(test::ReadJson(stage / "state.json")["frame"], 1);

  // The settings it read are the installed ones: spoilt, it says so.
  fs::path settings = usr / "share/fieldshot/settings/ProjectSettings.json";
  std::ofstream(settings) << "{ not json";
  test::Result spoilt = test::RunProgram(program, args);
  EXPECT_NE(spoilt.output.find(settings.string() + "): not valid JSON"), std::string::npos)
      << spoilt.output;
  fs::remove_all(stage);
}

}  // namespace
