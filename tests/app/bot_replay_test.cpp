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
    "--headless --scene game --fixed-dt 0.02 --seed 3 --offline --size 96x54 --clock "
    "2026-06-01T12:00 "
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

 public:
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

// After the third round the bot's positive star opens the store page (logged headless), counts
// once, and the win screen of the fourth round follows.
TEST_F(BotRun, ItsPositiveStarOpensTheStorePageAndTheGameGoesOn) {
  ASSERT_EQ(played.status, 0) << played.output;
  EXPECT_NE(played.output.find("OpenURL (headless, not opened): https://fieldshot.example/store/apps/details?id="),
            std::string::npos)
      << played.output;
  const nlohmann::json& rate_me = dump["framework"]["rate_me"];
  EXPECT_EQ(rate_me["positive"], 1) << rate_me;
  EXPECT_EQ(rate_me["valid"], false);
  EXPECT_EQ(rate_me["shown"], false);
}

// The recording replayed without the bot, with `flags` added; the dump's differences from the
// bot's run.
std::vector<std::string> Replay(const std::string& name, const std::string& flags,
                                nlohmann::json* replayed_dump) {
  test::Result replayed = test::RunProgram(
      FIELDSHOT_PROGRAM, kFlags + " " + flags + " --data-dir " + BotRun::Path(name) + " --input " +
                             BotRun::Path("rec.txt") + " --dump-state " +
                             BotRun::Path(name + ".json"));
  EXPECT_EQ(replayed.status, 0) << replayed.output;
  nlohmann::json a = BotRun::dump, b = test::ReadJson(BotRun::dir / (name + ".json"));
  EXPECT_TRUE(b.is_object()) << replayed.output;
  EXPECT_FALSE(b.contains("bot"));
  *replayed_dump = b;
  a.erase("bot");  // the bot's own figures exist only where it played
  a.erase("renderer"), b.erase("renderer");
  std::vector<std::string> differences;
  test::DumpDifferences(a, b, "", differences, "the bot's run");
  return differences;
}

TEST_F(BotRun, ItsRecordingReplaysWithoutItToTheSameState) {
  ASSERT_EQ(played.status, 0) << played.output;
  nlohmann::json replayed;
  auto differences = Replay("replayed", "", &replayed);
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

// Drawing changes nothing: the bot's run drew no frame, and the same round drawn frame by
// frame ends in the same state.
TEST_F(BotRun, DrawingEveryFrameLeavesTheSameState) {
  ASSERT_EQ(played.status, 0) << played.output;
  EXPECT_EQ(dump["renderer"], "none");
  nlohmann::json drawn;
  auto differences = Replay("drawn", "--draw-every-frame", &drawn);
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
  EXPECT_NE(drawn["renderer"], "none");
}

TEST(BotFlags, BadValuesEndTheProgramWithStatus2) {
  const struct {
    const char* args;
    const char* flag;
  } cases[] = {{"--bot-error -0.1", "--bot-error"},
               {"--bot-error lots", "--bot-error"},
               {"--bot-error", "--bot-error"},
               {"--rounds 0", "--rounds"},
               {"--bot-star maybe", "--bot-star"},
               {"--rounds 2.5", "--rounds"},
               {"--rounds", "--rounds"}};
  for (const auto& c : cases) {
    test::Result r =
        test::RunProgram(FIELDSHOT_PROGRAM, std::string("--headless --offline --bot ") + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.flag), std::string::npos) << c.args << "\n" << r.output;
  }
}

}  // namespace
