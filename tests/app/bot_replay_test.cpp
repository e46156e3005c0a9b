// The bot: it plays whole rounds through touches, hitting most shots, and the recording of its
// touches replays the run without it to the same state; its flags refuse bad values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Four rounds: the win screen's restart three times and, after the third, the rate-me panel.
constexpr int kRounds = 4;
const std::string kFlags =
    "--headless --fixed-dt 0.02 --seed 3 --offline --size 96x54 --clock 2026-06-01T12:00 "
    "--rounds " +
    std::to_string(kRounds);

class BotRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("fieldshot-bot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    played = test::RunProgram(FIELDSHOT_PROGRAM, kFlags + " --bot --data-dir " + Path("a") +
                                                     " --record " + Path("rec.txt") +
                                                     " --dump-state " + Path("played.json"));
    dump = test::ReadJson(dir / "played.json");
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }
  static std::string Path(const std::string& name) { return (dir / name).string(); }

  static inline fs::path dir;
  static inline test::Result played;
  static inline nlohmann::json dump;
};

TEST_F(BotRun, PlaysRoundsToTheirEndHittingMostShots) {
  ASSERT_EQ(played.status, 0) << played.output;
  ASSERT_TRUE(dump.is_object()) << played.output;
  EXPECT_EQ(dump["layout"], "Playground");
  EXPECT_EQ(dump["round"]["rounds_finished"], kRounds);
  EXPECT_EQ(dump["round"]["win_screen"], true);
  const nlohmann::json& bot = dump["bot"];
  EXPECT_EQ(bot["rounds"], kRounds);
  const int shots = bot["shots"], hits = bot["hits"];
  // Three balls a round are lost at the least, so every round took several shots.
  EXPECT_GE(shots, 3 * kRounds);
  EXPECT_GT(2 * hits, shots) << hits << " of " << shots;
  EXPECT_LT(hits, shots);  // the aim's spread does miss
}

TEST_F(BotRun, ItsRecordingReplaysWithoutItToTheSameState) {
  ASSERT_EQ(played.status, 0) << played.output;
  test::Result replayed = test::RunProgram(
      FIELDSHOT_PROGRAM, kFlags + " --data-dir " + Path("b") + " --input " + Path("rec.txt") +
                             " --dump-state " + Path("replayed.json"));
  ASSERT_EQ(replayed.status, 0) << replayed.output;
  nlohmann::json a = dump, b = test::ReadJson(dir / "replayed.json");
  ASSERT_TRUE(b.is_object()) << replayed.output;
  EXPECT_FALSE(b.contains("bot"));
  a.erase("bot");  // the bot's own figures exist only where it played
  std::vector<std::string> differences;
  test::DumpDifferences(a, b, "", differences, "the bot's run");
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

TEST(BotFlags, BadValuesEndTheProgramWithStatus2) {
  const struct {
    const char* args;
    const char* flag;
  } cases[] = {{"--bot-error -0.1", "--bot-error"}, {"--bot-error lots", "--bot-error"},
               {"--bot-error", "--bot-error"},      {"--rounds 0", "--rounds"},
               {"--rounds 2.5", "--rounds"},        {"--rounds", "--rounds"}};
  for (const auto& c : cases) {
    test::Result r =
        test::RunProgram(FIELDSHOT_PROGRAM, std::string("--headless --offline --bot ") + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.flag), std::string::npos) << c.args << "\n" << r.output;
  }
}

}  // namespace
