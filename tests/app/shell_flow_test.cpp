// The game shell as a player meets it, through the program's own input scripts: the menu,
// the quit question, a round's pause and the way back, each step found in the state dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

class ShellFlow : public test::ProgramTest {
 protected:
  // Runs the script so far up to `frame` and returns the dump of that frame.
  // `more` adds flags; with `fresh` false the run starts from the stored state of the last.
  nlohmann::json RunTo(int frame, const std::string& more = "", bool fresh = true) {
    std::ofstream(dir / "script.txt") << script;
    if (fresh) fs::remove_all(dir / "data");
    test::Result r = test::RunProgram(
        FIELDSHOT_PROGRAM,
        "--headless --offline --scene game --seed 5 --fixed-dt 0.02 --size 640x360 " + more +
            " --data-dir " + (dir / "data").string() + " --frames " + std::to_string(frame) +
            " --input " + (dir / "script.txt").string() + " --dump-state " +
            (dir / "state.json").string());
    EXPECT_EQ(r.status, 0) << r.output;
    return test::ReadJson(dir / "state.json");
  }

  // A tap on the centre of the touch target of button type `type` (or, for the interface's
  // controls, of that name) in `state`, at `frame`, held for `hold` frames.
  bool Tap(const nlohmann::json& state, const std::string& type, int frame, int hold = 2) {
    for (const auto& t : state["touch_targets"]) {
      if (t.value("type", t.value("name", "")) != type || !t["rect"].is_array()) continue;
      int x = t["rect"][0].get<int>() + t["rect"][2].get<int>() / 2;
      int y = t["rect"][1].get<int>() + t["rect"][3].get<int>() / 2;
      if (x < 0 || y < 0 || x > 640 || y > 360) continue;  // parked off the screen
      script += std::to_string(frame) + " down " + std::to_string(x) + " " + std::to_string(y) +
                "\n" + std::to_string(frame + hold) + " up " + std::to_string(x) + " " +
                std::to_string(y) + "\n";
      return true;
    }
    ADD_FAILURE() << "no on-screen " << type << " button";
    return false;
  }
  void Key(const char* name, int frame) { script += std::to_string(frame) + " key " + name + "\n"; }
  void Touch(const char* phase, int x, int y, int frame) {
    script += std::to_string(frame) + " " + phase + " " + std::to_string(x) + " " +
              std::to_string(y) + "\n";
  }

  std::string script;
};

TEST_F(ShellFlow, MenuQuitQuestionRoundPauseAndBackToTheMenu) {
  nlohmann::json s = RunTo(60);
  EXPECT_EQ(s["layout"], "Menu");
  EXPECT_EQ(s["loading"], false);

  Key("Escape", 61);
  s = RunTo(70);
  EXPECT_EQ(s["exit_screen"], true);
  ASSERT_TRUE(Tap(s, "QuitNo", 71));
  s = RunTo(80);
  EXPECT_EQ(s["exit_screen"], false);
  EXPECT_EQ(s["layout"], "Menu");

  ASSERT_TRUE(Tap(s, "Play", 81));
  s = RunTo(90);  // the cover is closing: the target layout, still loading
  EXPECT_EQ(s["layout"], "Playground");
  EXPECT_EQ(s["loading"], true);
  s = RunTo(160);
  EXPECT_EQ(s["loading"], false);
  EXPECT_EQ(s["round"]["initialized"], true);

  Key("Escape", 161);
  s = RunTo(180);
  EXPECT_EQ(s["paused"], true);
  EXPECT_EQ(s["time_scale"], 0.0);
  Key("Escape", 181);
  s = RunTo(200);
  EXPECT_EQ(s["paused"], false);
  EXPECT_EQ(s["time_scale"], 1.0);

  ASSERT_TRUE(Tap(s, "Pause", 201));  // the pause strip slides open with its menu button
  s = RunTo(220);
  EXPECT_EQ(s["paused"], true);
  ASSERT_TRUE(Tap(s, "Menu", 221));
  s = RunTo(300);
  EXPECT_EQ(s["layout"], "Menu");
  EXPECT_EQ(s["paused"], false);
  EXPECT_EQ(s["loading"], false);
  EXPECT_EQ(s["round"]["ball"], nullptr);  // the round left nothing behind
}

// The menu's language button opens the list; a language chosen there is stored and the next
// start opens in it, whatever the device's language.
TEST_F(ShellFlow, ALanguageChosenInTheMenuIsKeptForTheNextStart) {
  nlohmann::json s = RunTo(60, "--lang Russian");
  EXPECT_EQ(s["prefs"]["CurrentLanguage"], 30);
  ASSERT_TRUE(Tap(s, "Language", 61));
  s = RunTo(100, "--lang Russian");
  ASSERT_TRUE(Tap(s, "German", 101));  // slid in on the screen
  s = RunTo(140, "--lang Russian");
  EXPECT_EQ(s["prefs"]["CurrentLanguage"], 15);
  script.clear();
  s = RunTo(30, "--lang Russian", false);
  EXPECT_EQ(s["prefs"]["CurrentLanguage"], 15);
}

TEST_F(ShellFlow, KeysDuringATransitionStartNoSecondOne) {
  nlohmann::json s = RunTo(60);
  ASSERT_TRUE(Tap(s, "Play", 61));
  Key("Escape", 66);  // while the cover closes
  Key("Escape", 80);  // and while it opens
  s = RunTo(160);
  EXPECT_EQ(s["layout"], "Playground");
  EXPECT_EQ(s["paused"], false);
  EXPECT_EQ(s["round"]["pause_pressed"], false);
  EXPECT_EQ(s["loading"], false);
}

// The pause dimmer takes every touch on it: a drag on the kick area under it neither aims nor
// kicks when the game resumes, and an aim held from before the pause ends with it.
TEST_F(ShellFlow, TheKickAreaUnderThePauseDimmerTakesNothing) {
  struct Case {
    const char* name;
    int down;  // the frame the finger goes down on the kick area; the pause comes at 300
  };
  for (const Case& c : {Case{"a drag under the dimmer", 320}, Case{"an aim held into it", 290}}) {
    script.clear();
    nlohmann::json s = RunTo(60);
    ASSERT_TRUE(Tap(s, "Play", 80, 3));
    Key("Escape", 300);
    Touch("down", 150, 200, c.down);
    for (int f = 325; f < 340; f += 5) Touch("move", 150 - (f - 320) * 2, 200 + (f - 320) * 3, f);
    Touch("up", 110, 260, 340);
    Key("Escape", 360);
    s = RunTo(372);
    EXPECT_EQ(s["paused"], false) << c.name;
    EXPECT_EQ(s["round"]["initialized"], true) << c.name << ": the run-up is under way";
  }
}

}  // namespace
