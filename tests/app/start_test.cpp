// The product's start: InitScene, the curtain, the texts, the game scene.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>

#include "engine/net/loopback.h"
#include "support/run_program.h"

namespace {

using test::Result;

// Runs the program with chosen flags and judges its start by three things: the exit status, the
// captured output and the state dump of the last frame. Runs in one test share a data folder and a
// dump file, so a dump has to be read before the next run replaces it. Most runs use a fixed step
// of 0.02 seconds, which makes a frame count a point in time: 12 frames are 0.24 seconds, in the
// middle of the fade.
class Start : public test::ProgramTest {
 protected:
  Result Run(const std::string& args) {
    return test::RunProgram(FIELDSHOT_PROGRAM, "--headless --offline --fixed-dt 0.02 --data-dir " +
                                                   Path("data") + " --dump-state " +
                                                   Path("state.json") + " " + args);
  }
  nlohmann::json State() const { return test::ReadJson(Path("state.json")); }
};

TEST_F(Start, TheCurtainClosesOverTheInitSceneAndOpensOnTheMenu) {
  // A run of 12 frames reaches only the first of these presses.
  std::ofstream(Path("keys.txt")) << "5 key Escape\n15 key Escape\n25 key Escape\n";
  Result r = Run("--frames 12 --input " + Path("keys.txt"));
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json s = State();
  EXPECT_EQ(s["scene"], "InitScene");
  EXPECT_EQ(s["loading"], true);
  // A reference into s, good only until s is assigned the second dump; the checks after that index
  // s again.
  const nlohmann::json& loader = s["framework"]["scene_loader"];
  EXPECT_EQ(loader["transition"]["type"], "TransitionHandlerMain");
  EXPECT_EQ(loader["transition"]["target"], "game");
  EXPECT_EQ(loader["transition"]["state"], "fading_in");
  EXPECT_EQ(s["framework"]["fade"]["active"], true);
  float alpha = s["framework"]["fade"]["alpha"];
  // Bounds on both sides show a curtain on its way, neither still open nor already closed.
  EXPECT_GT(alpha, 0.2f);
  EXPECT_LT(alpha, 0.6f);

  // The back key during the change does nothing; once the curtain is open a tap plays.
  std::ofstream(Path("play.txt")) << "5 key Escape\n15 key Escape\n25 key Escape\n"
                                  << "70 down 640 392\n71 up 640 392\n";
  r = Run("--frames 150 --input " + Path("play.txt"));
  ASSERT_EQ(r.status, 0) << r.output;
  s = State();
  EXPECT_EQ(s["scene"], "game");
  // The playground shows that the tap at frame 70, 1.4 seconds in, met the open menu; the
  // exit_screen check below shows that no earlier Escape was kept for later.
  EXPECT_EQ(s["layout"], "Playground");
  EXPECT_EQ(s["exit_screen"], false);
  EXPECT_EQ(s["loading"], false);
  // Compared as a whole object, so an extra field in the fade's dump fails here too.
  EXPECT_EQ(s["framework"]["fade"], nlohmann::json::parse(R"({"active": false, "alpha": 0.0})"));
  EXPECT_EQ(s["framework"]["scene_loader"]["transition"], nullptr);
  EXPECT_EQ(s["framework"]["scene_loader"]["previous_scene"], "InitScene");
}

TEST_F(Start, TheLoadersDebugLinesComeInOrderOnlyWhenAskedFor) {
  Result r = Run("--frames 40 --set scene_loader_debug=true");
  ASSERT_EQ(r.status, 0) << r.output;
  size_t at = 0;
  for (const char* line : {"Apply TransitionHandlerMain: game", "Prepare default transition",
                           "Call Screen Obscured event", "All Offers are checked and skipped",
                           "Not found waiting respurces for target scene",
                           "Load target scene: game", "Complete TransitionHandlerMain: game"}) {
    // Each search begins at the last match, so a line printed too early is not found. The texts
    // are compared letter for letter, and a change to the log wording has to be made here as well.
    size_t found = r.output.find(std::string("Tesk SceneLoader ► ") + line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << r.output;
    at = found;
  }
  // The same data folder without the flag: the debug setting must not carry over from the run
  // before.
  r = Run("--frames 40");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("Tesk SceneLoader"), std::string::npos) << r.output;
}

TEST_F(Start, WithNoFadeTheChangeStillTakesTwoFramesAndLogsTheSameSteps) {
  // Stopped after two frames, the run must still be in InitScene with the change to the game
  // pending, even though the fade takes no time.
  Result r = Run("--frames 2 --set transition_duration=0");
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json s = State();
  EXPECT_EQ(s["scene"], "InitScene");
  EXPECT_EQ(s["framework"]["scene_loader"]["transition"]["target"], "game");

  r = Run("--frames 60 --set transition_duration=0 --set scene_loader_debug=true");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(State()["layout"], "Menu");
  EXPECT_EQ(State()["framework"]["scene_loader"]["transition"], nullptr);
  size_t at = 0;
  // Other lines may stand between these, since the search only asks for their order.
  for (const char* line : {"Apply TransitionHandlerMain: game", "Prepare default transition",
                           "Call Screen Obscured event", "All Offers are checked and skipped",
                           "Load target scene: game", "Complete TransitionHandlerMain: game"}) {
    size_t found = r.output.find(std::string("Tesk SceneLoader ► ") + line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << r.output;
    at = found;
  }
}

TEST_F(Start, AFirstSceneTheBuildLacksIsRefused) {
  Result r = Run("--frames 5 --set first_scene_name=MainMenu");
  // A refused setting ends the program with status 2 and a message that names both the setting and
  // the value.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("fieldshot: first_scene_name: no scene named 'MainMenu'"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(Run("--frames 5 --scene game --set first_scene_name=MainMenu").status, 0)
      << "opened directly, the start needs no first scene";
}

TEST_F(Start, TextsFromALoopbackHttpsServerAreTrustedThroughTheExtraCertificateFile) {
  test::TestCertificate certificate;
  ASSERT_TRUE(certificate.WritePem(Path("ca.pem")));
  test::LoopbackServer server(certificate.Server());
  // Atomic because the handler counts on the server's thread while the test reads the count on its
  // own.
  std::atomic<int> asked{0};
  server.routes().Get(R"(/texts/.*)", [&](const httplib::Request&, httplib::Response& res) {
    ++asked;
    res.set_content(R"({"data":[{"key":"play","text":"Play"}]})", "application/json");
  });
  server.Start();
  // The single quotes keep the JSON value, with its double quotes, together as one argument.
  const std::string texts = "--set locale_text_format=1 --set 'localized_text_path={\"prefix\":\"" +
                            server.Url("/texts/", "https") + "\",\"postfix\":\"\"}' ";
  // Not --offline: the server is on this machine, and nothing else is asked of the network (the
  // weather services point at a closed loopback port). On the real clock, so that the
  // download's thread has the time it needs.
  test::RawPort closed(false);
  // Unlike Run, this passes neither --offline nor --fixed-dt.
  auto run = [&](const std::string& args) {
    return test::RunProgram(FIELDSHOT_PROGRAM, "--headless --frames 150 --data-dir " +
                                                   Path("data") + " --dump-state " +
                                                   Path("state.json") + " " + texts + args);
  };
  Result trusted = run("--set extra_ca_file=" + Path("ca.pem"));
  ASSERT_EQ(trusted.status, 0) << trusted.output;
  // The count proves that the request reached the server over HTTPS; the missing log line below
  // proves that its answer was accepted.
  EXPECT_GE(asked.load(), 1);
  EXPECT_EQ(trusted.output.find("Text file for English not found"), std::string::npos)
      << trusted.output;
  EXPECT_EQ(State()["layout"], "Menu");

  // Cleared so that nothing stored by the first run can stand in for the download that should now
  // fail.
  std::filesystem::remove_all(Path("data"));
  // The same server and texts, but without the extra certificate file, so the certificate is
  // unknown to the program.
  Result untrusted = run("");
  ASSERT_EQ(untrusted.status, 0) << untrusted.output;
  EXPECT_NE(untrusted.output.find("Text file for English not found"), std::string::npos)
      << untrusted.output;
  EXPECT_EQ(State()["layout"], "Menu") << "a failed download still reaches the menu";
}

TEST_F(Start, ASplashMoviePathIsNotedOnceAndTheStartGoesOn) {
  Result r = Run("--frames 80 --set splash_video_path=intro.mp4");
  ASSERT_EQ(r.status, 0) << r.output;
  size_t first = r.output.find("this build has no movie player");
  ASSERT_NE(first, std::string::npos) << r.output;
  // Searching again from one past the first match finds any second note.
  EXPECT_EQ(r.output.find("this build has no movie player", first + 1), std::string::npos);
  EXPECT_EQ(State()["layout"], "Menu");
}

// The Android start with no native platform: the update check fails at once (noted once) and
// the start goes on to the menu.
TEST_F(Start, AsAndroidWithoutANativePlatformTheStartReachesTheMenu) {
  Result r = Run("--frames 80 --platform android");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(State()["layout"], "Menu") << r.output;
  size_t first = r.output.find("NativeBridge: no native platform");
  ASSERT_NE(first, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("NativeBridge: no native platform", first + 1), std::string::npos);
  // Shows that the update check was really begun, so the menu was not reached by skipping it.
  EXPECT_NE(r.output.find("Check app version"), std::string::npos) << r.output;
}

}  // namespace
