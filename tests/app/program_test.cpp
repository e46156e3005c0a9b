// Runs the fieldshot program as a user or a script would and checks what comes out.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

using test::Result;

Result RunProgram(const std::string& args) { return test::RunProgram(FIELDSHOT_PROGRAM, args); }

class Program : public test::ProgramTest {
 protected:
  std::string Headless() const {
    return "--headless --offline --scene game --fixed-dt 0.02 --data-dir " + Path("data");
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name)) << text;
  }
};

TEST_F(Program, RunsHeadlessAndDumpsItsStateAndLastFrame) {
  Result r =
      RunProgram(Headless() + " --frames 30 --seed 3 --size 640x360 --clock 2026-06-01T12:00 " +
                 "--dump-state " + Path("state.json") + " --screenshot " + Path("shot.png"));
  ASSERT_EQ(r.status, 0) << r.output;
  auto state = test::ReadJson(Path("state.json"));
  EXPECT_EQ(state["frame"], 30);
  EXPECT_NEAR(state["time"].get<double>(), 0.6, 1e-4);
  EXPECT_NEAR(state["unscaled_time"].get<double>(), 0.6, 1e-4);
  EXPECT_EQ(state["time_scale"], 1.0);
  EXPECT_EQ(state["scene"], "game");  // straight into the game scene
  EXPECT_EQ(state["layout"], "Menu");
  EXPECT_TRUE(state["objects"].is_number_integer());
  EXPECT_EQ(state["local_time"], "2026-06-01T12:00:00");
  ASSERT_TRUE(fs::exists(Path("shot.png")));
  // A PNG of the screen size: the width and height sit in the IHDR chunk.
  std::ifstream png(Path("shot.png"), std::ios::binary);
  unsigned char head[24];
  png.read(reinterpret_cast<char*>(head), 24);
  EXPECT_EQ((head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19]), 640);
  EXPECT_EQ((head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23]), 360);
  // The log of the run went to the cache folder.
  EXPECT_FALSE(fs::is_empty(Path("data/cache/logs")));
}

// The line the program ends with, "fieldshot: ...".
std::string Message(const std::string& output) {
  size_t at = output.rfind("fieldshot: ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_F(Program, BadInputEndsWithAClearMessageAndStatusTwo) {
  Write("bad.txt", "1 down 10 10\n2 wiggle\n");
  Write("nameless.txt", "1 screenshot\n");
  Write("nul.txt", std::string("1 key Escape\n2 key Escape\0Space\n", 32));
  struct Case {
    std::string args, says;
    std::string flag = "";  // named exactly once in the message
  } cases[] = {
      {"--no-such-flag", "unknown flag"},
      {"--frames ten", "--frames", "--frames"},
      {"--size 0x0", "--size", "--size"},
      {"--clock yesterday", "--clock", "--clock"},
      {"--fixed-dt 0.0000001", "--fixed-dt: expected seconds", "--fixed-dt"},
      {"--lang Klingon", "--lang: no language named 'Klingon'", "--lang"},
      {"--set NoSuchSetting=1", "--set NoSuchSetting: no setting", "--set"},
      {"--input " + Path("missing.txt"), "cannot read"},
      {"--input " + Path("bad.txt"), "line 2"},
      {"--input " + Path("nameless.txt"), "screenshot needs a file name"},
      {"--input " + Path("nul.txt"), "line 2: a NUL byte"},
      // A device that never ends is refused at its limit, not read until the memory runs out.
      {"--input /dev/zero", "cannot read /dev/zero: over 16 MB, the limit for an input script"},
      {"--renderer fast", "--renderer", "--renderer"},
  };
  for (auto& c : cases) {
    Result r = RunProgram(Headless() + " --frames 1 " + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    if (!c.flag.empty()) {
      EXPECT_EQ(Count(Message(r.output), c.flag), 1u) << r.output;
    }
  }
}

// An output the run was asked for that cannot be written fails the run, after the last frame.
TEST_F(Program, AnOutputThatCannotBeWrittenEndsWithStatusTwo) {
  const std::string nowhere = Path("no/such/folder");
  Write("shot.txt", "2 screenshot " + nowhere + "/frame.png\n");
  struct Case {
    std::string args, says;
  } cases[] = {
      {"--dump-state " + nowhere + "/state.json",
       "cannot write the state dump to " + nowhere + "/state.json"},
      {"--screenshot " + nowhere + "/shot.png", "cannot write the screenshot " + nowhere},
      {"--input " + Path("shot.txt"), "cannot write the screenshot " + nowhere},
  };
  for (auto& c : cases) {
    Result r = RunProgram(Headless() + " --frames 3 --size 320x180 " + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}

// An asset past the limit of its kind (here a device that never ends) is logged and left out,
// and the run goes on with what stands in for it.
TEST_F(Program, AnAssetPastItsLimitIsLoggedAndTheRunGoesOn) {
  const std::string assets = Path("assets");
  const char* shipped = std::getenv("FIELDSHOT_ASSETS");
  ASSERT_TRUE(shipped) << "ctest names the assets folder";
  const std::string original = shipped;
  fs::copy(original, assets, fs::copy_options::recursive);
  setenv("FIELDSHOT_ASSETS", assets.c_str(), 1);
  struct Case {
    std::string file, says;
  } cases[] = {
      {"text/GameTexts.csv", "over 1 MB, the limit for a text table"},
      {"settings/ProjectSettings.json", "over 1 MB, the limit for a settings file"},
      {"skeletons/kicker.json", "over 4 MB, the limit for a skeleton file"},
      {"art/parallax/trees.svg", "over 16 MB, the limit for an image"},
  };
  for (auto& c : cases) {
    const std::string path = assets + "/" + c.file;
    fs::remove(path);
    fs::create_symlink("/dev/zero", path);
    Result r = RunProgram(Headless() + " --frames 3");
    EXPECT_EQ(r.status, 0) << c.file << "\n" << r.output;
    EXPECT_NE(r.output.find("Files: cannot read " + path + ": " + c.says), std::string::npos)
        << c.file << "\n"
        << r.output;
    fs::remove(path);
    fs::copy_file(original + "/" + c.file, path);
  }
  setenv("FIELDSHOT_ASSETS", original.c_str(), 1);
}

// A second program on a data folder in use would write over the first one's files.
TEST_F(Program, ADataFolderInUseIsRefused) {
  ASSERT_EQ(RunProgram(Headless() + " --frames 1").status, 0);
  int lock = ::open(Path("data/data/instance.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);  // as a running program holds it
  Result r = RunProgram(Headless() + " --frames 1");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("fieldshot: the data folder " + Path("data/data") +
                          " is in use by another running fieldshot"),
            std::string::npos)
      << r.output;
  ::close(lock);
  EXPECT_EQ(RunProgram(Headless() + " --frames 1").status, 0) << "free again";
}

TEST_F(Program, HelpListsTheFlags) {
  Result r = RunProgram("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* flag : {"--headless", "--frames", "--fixed-dt", "--seed", "--size", "--clock",
                           "--input", "--dump-state", "--screenshot", "--data-dir"})
    EXPECT_NE(r.output.find(flag), std::string::npos) << flag;
}

TEST_F(Program, AScriptedRunPlaysThrough) {
  Write("script.txt",
        "# a tap, a drag, the back key, and a trip to the background\n"
        "1 down 100 100\n2 up 100 100\n3 down 10.5 20.25 1\n4 move 30 40 1\n5 up 30 40 1\n"
        "6 key Escape\n7 background\n9 foreground\n");
  Result r = RunProgram(Headless() + " --frames 12 --input " + Path("script.txt") +
                        " --dump-state " + Path("s.json"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(test::ReadJson(Path("s.json"))["frame"], 12);

  // As some editors save it, with a byte-order mark first.
  Write("marked.txt",
        "\xEF\xBB\xBF"
        "1 key Escape\n");
  r = RunProgram(Headless() + " --frames 3 --input " + Path("marked.txt"));
  EXPECT_EQ(r.status, 0) << r.output;
}

// Headless runs draw only the frames whose picture is written: those a script names, those the
// player saves with Space, and the last with --screenshot; a run without any draws nothing.
TEST_F(Program, DrawsOnlyTheFramesWhosePictureIsUsed) {
  Result plain = RunProgram(Headless() + " --frames 20 --dump-state " + Path("plain.json"));
  ASSERT_EQ(plain.status, 0) << plain.output;
  EXPECT_EQ(test::ReadJson(Path("plain.json"))["renderer"], "none");

  Write("shots.txt", "5 screenshot " + Path("frame 5.png") + "\n8 key Space\n");
  Result shot = RunProgram(Headless() + " --frames 20 --size 320x180 --input " + Path("shots.txt") +
                           " --dump-state " + Path("shots.json"));
  ASSERT_EQ(shot.status, 0) << shot.output;
  EXPECT_NE(test::ReadJson(Path("shots.json"))["renderer"], "none");
  SDL_Surface* frame = IMG_Load(Path("frame 5.png").c_str());
  ASSERT_TRUE(frame) << IMG_GetError();
  EXPECT_EQ(frame->w, 320);
  SDL_FreeSurface(frame);
  int saved = 0;
  for (const auto& f : fs::directory_iterator(Path("data/data")))
    saved += f.path().extension() == ".png";
  EXPECT_EQ(saved, 1) << "the screenshot Space saves";
}

TEST_F(Program, TheDemoSceneDrawsTheFieldAndLetsBodiesFall) {
  Result r = RunProgram(Headless() + " --scene demo --frames 120 --dump-state " + Path("s.json") +
                        " --screenshot " + Path("demo.png"));
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(test::ReadJson(Path("s.json"))["scene"], "demo");
  SDL_Surface* raw = IMG_Load(Path("demo.png").c_str());
  ASSERT_TRUE(raw) << IMG_GetError();
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  auto at = [&](int x, int y) {  // y from the top
    auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  };
  // Sky above, scenery planes across the middle and grass below, drawn from the right parts
  // of their atlas pages: blue stays above, green below.
  for (int x : {100, 640, 1000}) {
    SDL_Color sky = at(x, 200), hedge = at(x, 600), grass = at(x, 690);
    EXPECT_TRUE(sky.b > sky.g && sky.g > sky.r) << x;
    EXPECT_TRUE(hedge.g > hedge.r && hedge.g > hedge.b) << x;
    EXPECT_TRUE(grass.g > grass.r && grass.g > grass.b) << x;
  }
  SDL_FreeSurface(shot);
}

TEST_F(Program, AnUnknownStartSceneIsABadFlag) {
  Result r = RunProgram(Headless() + " --frames 1 --scene nowhere");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("nowhere"), std::string::npos) << r.output;
}

}  // namespace
