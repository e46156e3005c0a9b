// Every screen of the game at the aspects it runs at, 4:3 to 21:9, as a player meets it through
// the program: in each state the targets a player can press there lie wholly on the screen and
// apart from each other, and a touch on any other target the dump lists (one slid away, one
// under a panel's dimmer, the dimmer itself) changes nothing at all in the state dump.
// FIELDSHOT_LAYOUT_SHOTS=DIR writes a screenshot of each state into DIR as well.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

struct Size {
  int width, height;
};

// Screen pixels, origin top left.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;

  static Box Of(const nlohmann::json& rect) {
    const double x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    return {x, y, x + w, y + h};
  }
  bool Overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool Within(const Box& o) const {
    return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
  }
  bool Contains(double x, double y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  Box Clip(const Box& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
};

// A target by its button type, or by its name when it has none.
std::string Key(const nlohmann::json& target) {
  return target.value("type", target.value("name", std::string()));
}

std::string Frame(int frame) { return std::to_string(frame) + " "; }

std::string TapLines(double x, double y, int frame) {
  const std::string at = std::to_string(int(x)) + " " + std::to_string(int(y)) + "\n";
  return Frame(frame) + "down " + at + Frame(frame + 2) + "up " + at;
}

// A state of the game reached by the script so far, and what a player can press in it.
struct State {
  const char* name;
  int frame;
  std::vector<std::string> pressable;
  // Lines from frame + 10 on that every run checking the state shares: resuming a paused game
  // shows whether a touch under the pause panel left a kick behind.
  std::string settle{};
};

class ScreenLayout : public test::ProgramTest, public ::testing::WithParamInterface<Size> {
 protected:
  // A folder of its own per size: the parameter's name would nest the usual one.
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("fieldshot-layout-" + std::to_string(::getpid()) + "-" + SizeName());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  int width() const { return GetParam().width; }
  int height() const { return GetParam().height; }
  std::string SizeName() const { return std::to_string(width()) + "x" + std::to_string(height()); }

  // The dump at `frame` of a run of `input`; `shot` names the frame's screenshot when
  // FIELDSHOT_LAYOUT_SHOTS names a folder.
  nlohmann::json Run(std::string input, int frame, const char* shot = nullptr) {
    if (const char* folder = std::getenv("FIELDSHOT_LAYOUT_SHOTS"); folder && shot)
      input += Frame(frame) + "screenshot " + folder + "/" + SizeName() + "-" + shot + ".png\n";
    std::ofstream(dir / "input.txt") << input;
    fs::remove_all(dir / "data");
    test::Result r = test::RunProgram(
        FIELDSHOT_PROGRAM,
        "--headless --offline --scene game --seed 7 --fixed-dt 0.02 --clock 2026-06-01T12:00 "
        "--size " +
            SizeName() + " --data-dir " + (dir / "data").string() + " --frames " +
            std::to_string(frame) + " --input " + (dir / "input.txt").string() + " --dump-state " +
            (dir / "state.json").string());
    EXPECT_EQ(r.status, 0) << r.output;
    nlohmann::json dump = test::ReadJson(dir / "state.json");
    if (!dump.is_object()) return dump;
    // Who drew: only the runs with a screenshot draw. What plays: the menu's music starts when
    // its decoder thread is done, which the virtual clock does not govern; a press shows
    // elsewhere (a stored mute, a layout, the round).
    dump.erase("renderer");
    dump.erase("audio");
    if (dump.contains("audio_groups")) dump["audio_groups"].erase("playing");
    if (dump.contains("framework")) dump["framework"].erase("agents");
    return dump;
  }

  // Adds a tap on the on-screen target `key` of `dump` at `frame`.
  bool Tap(const nlohmann::json& dump, const std::string& key, int frame) {
    const Box screen{0, 0, double(width()), double(height())};
    for (const nlohmann::json& t : dump["touch_targets"]) {
      if (Key(t) != key || !t["rect"].is_array()) continue;
      const Box b = Box::Of(t["rect"]);
      const double x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
      if (!screen.Contains(x, y)) continue;
      script += TapLines(x, y, frame);
      return true;
    }
    ADD_FAILURE() << SizeName() << ": no " << key << " on the screen to press";
    return false;
  }

  // Misses (a tap on the kick area is a kick without a drag) every 40 frames from `from`
  // to `to`; the tap is clear of every button of the round's end.
  void Miss(int from, int to) {
    for (int f = from; f < to; f += 40) script += TapLines(0.12 * width(), 0.7 * height(), f);
  }

  void Check(const State& state) {
    SCOPED_TRACE(SizeName() + ", " + state.name);
    last = Run(script, state.frame, state.name);
    const Box screen{0, 0, double(width()), double(height())};
    std::vector<std::pair<std::string, Box>> shown;
    std::vector<std::pair<std::string, Box>> hidden;
    for (const std::string& key : state.pressable) {
      int on_screen = 0;
      for (const nlohmann::json& t : last["touch_targets"]) {
        if (Key(t) != key || !t["rect"].is_array()) continue;
        const Box b = Box::Of(t["rect"]);
        if (!b.Overlaps(screen)) continue;
        ++on_screen;
        EXPECT_TRUE(b.Within(screen)) << key << " reaches off the screen: " << t["rect"];
        for (size_t i = 0; i < shown.size(); ++i)
          EXPECT_FALSE(b.Overlaps(shown[i].second)) << key << " overlaps " << shown[i].first;
        shown.push_back({key, b});
      }
      EXPECT_EQ(on_screen, 1) << key;
    }
    for (const nlohmann::json& t : last["touch_targets"]) {
      const std::string key = Key(t);
      if (!t["rect"].is_array() ||
          std::find(state.pressable.begin(), state.pressable.end(), key) != state.pressable.end())
        continue;
      const Box b = Box::Of(t["rect"]);
      if (b.Overlaps(screen)) hidden.push_back({t["name"], b.Clip(screen)});
    }
    if (hidden.empty()) return;

    // A touch on each of the others, at a point of it clear of the pressable ones, changes
    // nothing.
    const int end = state.frame + 40;
    nlohmann::json untouched = Run(script + state.settle, end);
    for (const auto& [name, b] : hidden) {
      double x = 0, y = 0;
      if (!FreePoint(b, shown, &x, &y)) continue;  // wholly under the pressable ones
      nlohmann::json touched = Run(script + TapLines(x, y, state.frame + 1) + state.settle, end);
      std::vector<std::string> differences;
      test::DumpDifferences(untouched, touched, "", differences, "the untouched run",
                            "the touched run");
      EXPECT_TRUE(differences.empty())
          << "a touch on " << name << " at " << int(x) << "," << int(y) << " acted:\n"
          << ::testing::PrintToString(differences);
    }
  }

  // A point of `b` outside every pressable target, nearest its centre first.
  static bool FreePoint(const Box& b, const std::vector<std::pair<std::string, Box>>& shown,
                        double* x, double* y) {
    constexpr int kSteps = 7;
    for (int ring = 0; ring <= kSteps / 2; ++ring)
      for (int i = -ring; i <= ring; ++i)
        for (int j = -ring; j <= ring; ++j) {
          const double px = b.left + (b.right - b.left) * (0.5 + double(i) / kSteps);
          const double py = b.top + (b.bottom - b.top) * (0.5 + double(j) / kSteps);
          if (std::none_of(shown.begin(), shown.end(),
                           [&](const auto& s) { return s.second.Contains(px, py); })) {
            *x = px;
            *y = py;
            return true;
          }
        }
    return false;
  }

  std::string script;
  nlohmann::json last;  // the dump of the state checked last
};

TEST_P(ScreenLayout, EveryStateShowsItsTargetsWhollyApartAndNothingElseTakesATouch) {
  Check({"menu", 60, {"Play", "Sounds", "Box", "Language", "HiddenInformation"}});

  script += "61 key Escape\n";
  Check({"quit-question", 75, {"QuitYes", "QuitNo"}});

  ASSERT_TRUE(Tap(last, "QuitNo", 76));
  ASSERT_TRUE(Tap(Run(script, 90), "Play", 91));
  Check({"playground", 200, {"Kick", "Pause", "Balls"}});

  // The open strip is the pause panel: its dimmer covers the field.
  ASSERT_TRUE(Tap(last, "Pause", 201));
  Check({"paused", 230, {"Menu", "Restart", "Sounds", "Pause"}, "240 key Escape\n"});
  ASSERT_EQ(last["paused"], true);

  // A round of misses ends within 1100 frames at every size.
  ASSERT_TRUE(Tap(last, "Pause", 231));
  Miss(270, 1500);
  // The round is over: the kick area beside the win screen's buttons has nothing left to kick,
  // and the pause button stays in reach, as beside the rate-me panel.
  Check({"win-screen", 1700, {"Restart", "Menu", "Pause", "Balls"}});
  ASSERT_EQ(last["round"]["win_screen"], true);

  // The third round since the start ends in the rate-me panel.
  ASSERT_TRUE(Tap(last, "Restart", 1701));
  Miss(1800, 3400);
  ASSERT_TRUE(Tap(Run(script, 3600), "Restart", 3601));
  Miss(3700, 5200);
  // Its five stars and close are in reach; rate waits for a star.
  Check({"rate-me", 5400, {"Star1", "Star2", "Star3", "Star4", "Star5", "Close", "Pause"}});
  ASSERT_EQ(last["round"]["rate_me"], true);
}

INSTANTIATE_TEST_SUITE_P(Aspects, ScreenLayout,
                         ::testing::Values(Size{1024, 768}, Size{1280, 720}, Size{1600, 720},
                                           Size{2400, 1080}, Size{2732, 2048}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                           return std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

}  // namespace
