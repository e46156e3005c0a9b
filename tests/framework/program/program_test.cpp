// Runs the fieldshot program to check the framework's part of it: the settings and their
// overrides, the start-up hooks, the analytics stand-ins and the state dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

using test::Result;

Result RunProgram(const std::string& args) { return test::RunProgram(FIELDSHOT_PROGRAM, args); }

class Framework : public test::ProgramTest {
 protected:
  std::string Headless() const {
    return "--headless --offline --scene game --fixed-dt 0.02 --frames 5 --data-dir " +
           Path("run") + " --dump-state " + Path("state.json");
  }
  nlohmann::json FrameworkDump() const { return test::ReadJson(Path("state.json"))["framework"]; }
};

TEST_F(Framework, TheDumpShowsTheServicesAndTheSettingsInUse) {
  Result r = RunProgram(Headless() + " --set first_scene_name=demo --set=transition_duration=0.75");
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json f = FrameworkDump();
  // The next-frame agent comes up too when the device language was stored at first start,
  // which depends on the locale the test runs under.
  ASSERT_TRUE(f["agents"].is_array());
  EXPECT_EQ(f["agents"][0], "ApplicationEventAgent");
  EXPECT_EQ(f["pause"], nlohmann::json::parse(R"({"paused": false, "app_pause_allowed": true})"));
  EXPECT_TRUE(f["settings"]["file"].get<std::string>().ends_with("/settings/ProjectSettings.json"));
  EXPECT_TRUE(f["settings"]["creation_values"].empty());
  EXPECT_EQ(f["settings"]["overrides"],
            nlohmann::json::array({"first_scene_name=demo", "transition_duration=0.75"}));
  EXPECT_EQ(f["static_awake"], true);
  EXPECT_EQ(f["analytics"]["sinks"], 2);
  EXPECT_EQ(r.output.find("ProjectSettings ("), std::string::npos) << r.output;  // no warnings
}

TEST_F(Framework, ABadOverrideStopsTheProgramLikeABadFlag) {
  const std::pair<const char*, const char*> cases[] = {
      {"--set no_such_setting=1", "fieldshot: --set no_such_setting: no setting of this name"},
      {"--set transition_duration=soon", "fieldshot: --set transition_duration: expected a number"},
      {"--set first_scene_name", "fieldshot: --set: expected NAME=VALUE"},
  };
  for (auto [args, message] : cases) {
    Result r = RunProgram(Headless() + " " + args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
  }
}

TEST_F(Framework, AnalyticsAreWrittenOnlyWhenRunningAsAPhone) {
  Result r = RunProgram(Headless());
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(fs::exists(Path("run/data/analytics")));

  r = RunProgram(Headless() + " --platform android");
  ASSERT_EQ(r.status, 0) << r.output;
  std::ifstream in(Path("run/data/analytics/engine.jsonl"));
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  auto first = nlohmann::json::parse(line);
  EXPECT_EQ(first["event"], "LogScreen");
  EXPECT_EQ(first["data"]["screen"], "game");
  ASSERT_TRUE(std::getline(in, line));  // then the game's first layout
  auto second = nlohmann::json::parse(line);
  EXPECT_EQ(second["event"], "LogScreen");
  EXPECT_EQ(second["data"]["screen"], "Menu");
  EXPECT_EQ(FrameworkDump()["analytics"]["dispatching"], true);
}

}  // namespace
