// --record: a recorded run replayed with --input ends in the same state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Plays the whole program twice with the same scene, frame count, step, seed, size and clock. The
// first run takes a hand-written script and records it; the second takes that recording and
// records again. The two recordings must be equal as text and the two state dumps must show no
// differences, so only the stored state and the input and output files may differ between the
// runs.
class Record : public test::ProgramTest {
 protected:
  // Each run starts from its own empty stored state, as the recorded run did.
  test::Result Run(const std::string& run, const std::string& args) const {
    return test::RunProgram(FIELDSHOT_PROGRAM,
                            "--headless --scene demo --frames 150 --fixed-dt 0.02 --seed 7 "
                            "--size 960x540 --clock 2026-06-01T12:00 --offline --data-dir " +
                                Path(run) + " " + args);
  }
};

TEST_F(Record, AReplayOfARecordingEndsInTheSameState) {
  // The stream is a temporary, so the script is flushed and closed when this statement ends,
  // before the program reads it.
  std::ofstream(Path("script.txt")) << "# a drag, a tap and the back key\n"
                                       "20 down 100 400\n21 move 140.5 380.25\n22 move 200 350\n"
                                       "23 up 200 350\n60 down 480 270 1\n61 up 480 270 1\n"
                                       "90 key Space\n100 background\n104 foreground\n";
  test::Result recorded = Run("a", "--input " + Path("script.txt") + " --record " +
                                       Path("rec.txt") + " --dump-state " + Path("recorded.json"));
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  test::Result replayed = Run("b", "--input " + Path("rec.txt") + " --record " + Path("again.txt") +
                                       " --dump-state " + Path("replayed.json"));
  ASSERT_EQ(replayed.status, 0) << replayed.output;

  std::string recording = test::ReadText(Path("rec.txt"));
  // Searching from position 0 can match only at the very start, so 0 means the recording begins
  // with this header. The clock is expected with seconds although Run passes 12:00.
  EXPECT_EQ(recording.rfind("# replay with --input FILE --seed 7 --size 960x540 "
                            "--clock 2026-06-01T12:00:00 --fixed-dt 0.02 --offline --scene demo\n",
                            0),
            0u)
      << recording;
  // The script gives this move no third number; the recording must spell it out as 0.
  EXPECT_NE(recording.find("\n21 move 140.5 380.25 0\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find("\n90 key Space\n100 background\n104 foreground\n"), std::string::npos)
      << recording;
  // A recording of the replay is the recording itself.
  EXPECT_EQ(test::ReadText(Path("again.txt")), recording);

  auto a = nlohmann::json::parse(test::ReadText(Path("recorded.json")));
  auto b = nlohmann::json::parse(test::ReadText(Path("replayed.json")));
  // Without this, two runs that both stopped early could still agree; the script's last event is
  // at 104.
  EXPECT_EQ(a["frame"], 150);
  std::vector<std::string> differences;
  test::DumpDifferences(a, b, "", differences, "the recorded run");
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

TEST_F(Record, AnUnwritableRecordingIsABadFlag) {
  test::Result r = Run("a", "--record " + Path("no/such/folder/rec.txt"));
  // RunProgram reports -1 for a program that did not exit normally, so a crash fails here too.
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("--record"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("no/such/folder/rec.txt"), std::string::npos) << r.output;
}

}  // namespace
