/*
 * Checks that input written as script text reads back as the same events, and that a recorded run
 * loads as a script. The fixtures write a script file and name it and an output file in the engine
 * options; the tests then push live input between frames and load the output while the run is
 * still going. Both halves end in one field-by-field comparison, so a wrong frame, order or
 * rounding shows up as a failed event.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "input_recorder.h"
#include "input_script.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using Kind = eng::ScriptEvent::Kind;

eng::ScriptEvent Event(int64_t frame, Kind kind, float x = 0, float y = 0, int finger = 0,
                       std::string key = {}) {
  eng::ScriptEvent e;
  e.frame = frame;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.finger = finger;
  e.key = std::move(key);
  return e;
}

// The size check comes first because the loop indexes both lists by the length of got. A failed
// ASSERT returns from this helper only, so the calling test runs on.
void ExpectSame(const std::vector<eng::ScriptEvent>& got,
                const std::vector<eng::ScriptEvent>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i) + ": " + eng::InputScript::Format(want[i]));
    EXPECT_EQ(got[i].frame, want[i].frame);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].x, want[i].x);  // exactly: a replay must see the same positions
    EXPECT_EQ(got[i].y, want[i].y);
    EXPECT_EQ(got[i].finger, want[i].finger);
    EXPECT_EQ(got[i].key, want[i].key);
    EXPECT_EQ(got[i].network, want[i].network);
  }
}

// The values strain the text form: 1/3 has no exact short decimal, 1e-7 is tiny, the key and the
// path hold spaces, and frame 123456789012 does not fit in 32 bits.
TEST(InputScriptFormat, EveryEventReadsBackExactly) {
  const std::vector<eng::ScriptEvent> events = {
      Event(1, Kind::Down, 1.f / 3, 2.f / 3),
      Event(2, Kind::Move, 0.1f, 1e-7f, 9),
      Event(3, Kind::Up, 1234.5678f, -3.f, 1),
      Event(4, Kind::Key, 0, 0, 0, "Left Shift"),
      Event(5, Kind::Key, 0, 0, 0, "F11"),
      Event(6, Kind::Background),
      Event(7, Kind::Screenshot, 0, 0, 0, "shots/frame 7.png"),
      Event(123456789012, Kind::Foreground),
  };
  std::string text;
  for (auto& e : events) text += eng::InputScript::Format(e) + "\n";
  std::string error;
  auto script = eng::InputScript::Parse(text, &error);
  ASSERT_TRUE(script) << error << "\n" << text;
  ExpectSame(script->events(), events);
}

// A run that records and also plays a script: the file holds the script's events and the
// live ones, each in the frame that applied it.
class Recording : public test::EngineTest {
 protected:
  void Configure(eng::EngineOptions& o) override {
    std::string base =
        (fs::temp_directory_path() / ("fieldshot-rec-" + std::to_string(::getpid()))).string();
    script_ = base + "-in.txt";
    record_ = base + "-out.txt";
    // Frame 3 stands before frame 1, so events must be played by frame and not by line. The
    // temporary stream closes at the end of the statement, so the file is complete before
    // Configure returns.
    std::ofstream(script_) << "# scripted\n3 key Escape\n1 down 10.25 20 2\n";
    o.input_file = script_;
    o.record_file = record_;
  }
  void TearDown() override {
    test::EngineTest::TearDown();
    fs::remove(script_);
    fs::remove(record_);
  }
  std::string script_, record_;
};

TEST_F(Recording, WritesScriptedAndLiveEventsInTheFramesThatApplyThem) {
  Frames(1);
  // Finger 2 is the one the script put down in frame 1, so this move and the later up continue
  // that touch.
  eng::Input::PushMove(2, 11.f / 7, 21);  // pushed after frame 1: applied by frame 2
  eng::Input::PushKey(eng::Input::KeyFromName("Left Shift"), true);
  eng::Input::PushKey(eng::Input::KeyFromName("Left Shift"), false);  // releases are not scripted
  Frames(1);
  eng::Input::PushUp(2, 12, 22);
  eng::Input::PushFocus(false);  // focus alone has no script form
  // The script's Escape falls in this frame too; the live up, pushed before the frame began, is
  // recorded ahead of it.
  Frames(1);
  eng::Input::PushPause(true);  // a minimised window
  Frames(1);
  eng::Input::PushBackground(false);
  Frames(1);

  std::ifstream in(record_);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("# replay with --input FILE --seed 1 --size 1280x720 --clock ", 0), 0u)
      << first;
  EXPECT_NE(first.find("--fixed-dt 0.02"), std::string::npos) << first;

  std::string error;
  auto recorded = eng::InputScript::Load(record_, &error);
  ASSERT_TRUE(recorded) << error;
  ExpectSame(recorded->events(), {
                                     Event(1, Kind::Down, 10.25f, 20, 2),
                                     Event(2, Kind::Move, 11.f / 7, 21, 2),
                                     Event(2, Kind::Key, 0, 0, 0, "Left Shift"),
                                     Event(3, Kind::Up, 12, 22, 2),
                                     Event(3, Kind::Key, 0, 0, 0, "Escape"),
                                     Event(4, Kind::Background),
                                     Event(5, Kind::Foreground),
                                 });
}

// Typed text is written as text lines (a long one in pieces), and the reachability each time
// the program sees it change; replaying the file gives the same lines.
class RecordingTyping : public Recording {
  void Configure(eng::EngineOptions& o) override {
    // The base picks the paths and writes its own script first; opening the same path again
    // truncates it and leaves just these lines. One space ends the word text, so the typed string
    // keeps its own leading and trailing space.
    Recording::Configure(o);
    std::ofstream(script_) << "1 network carrier\n2 text  a b \n3 network none\n";
  }
};

TEST_F(RecordingTyping, WritesTextAndTheReachabilitySeen) {
  using R = eng::NetworkReachability;
  // The é takes two bytes in UTF-8, the 96th and 97th here. The expected pieces of 95 and 12 bytes
  // keep it whole.
  const std::string long_text = std::string(95, 'x') + "é" + std::string(10, 'y');
  for (int frame = 1; frame <= 4; ++frame) {
    if (frame == 3) eng::Input::PushText(long_text);
    Frames(1);
    // Asked after the frame has run, which is why frame 3 lists its text before its network line.
    eng::Application::internetReachability();
    eng::Application::internetReachability();  // seen again, unchanged: no line
  }
  std::string error;
  auto recorded = eng::InputScript::Load(record_, &error);
  ASSERT_TRUE(recorded) << error;
  auto network = [](int64_t frame, R r) {
    eng::ScriptEvent e = Event(frame, Kind::Network);
    e.network = r;
    return e;
  };
  ExpectSame(recorded->events(), {
                                     network(1, R::ReachableViaCarrierDataNetwork),
                                     Event(2, Kind::Text, 0, 0, 0, " a b "),
                                     Event(3, Kind::Text, 0, 0, 0, std::string(95, 'x')),
                                     Event(3, Kind::Text, 0, 0, 0, "é" + std::string(10, 'y')),
                                     network(3, R::NotReachable),
                                 });
}

TEST(InputRecorder, AnUnwritablePathIsAnErrorAtStart) {
  auto error = eng::InputRecorder::Start("/nonexistent-folder/rec.txt", "header");
  // Start returns the message on failure, and a failed start must not leave a recorder active.
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("/nonexistent-folder/rec.txt"), std::string::npos) << *error;
  EXPECT_FALSE(eng::InputRecorder::active());
}

}  // namespace
