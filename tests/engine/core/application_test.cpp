/*
 * Tests which URLs the application agrees to open, how command-line flags become EngineOptions,
 * and how the safe-area option becomes a screen rectangle. AddEngineFlags ties a parser to one
 * options struct; Parse then fills that struct and returns nothing on success or an error text on
 * failure. The last test carries a parsed option on into Screen, which is set through static
 * calls, so the test sets the size and safe area again at its end.
 */
#include "engine/core/application.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/flags.h"
#include "engine_flags.h"

namespace {

TEST(OpenUrl, OnlyWebMailAndStoreSchemesAreAllowed) {
  struct Case {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://example.org/page", true},
      {"HTTP://example.org", true},
      {"mailto:someone@example.org", true},
      {"market://details?id=com.fieldshot.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"--help", false},
      {"https://example.org/\nsecond", false},
      {"", false},
  };
  // The scheme is compared without regard to case, so "HTTP:" passes. A good scheme is not enough:
  // the https URL holding a line break is refused. The empty text and "--help" have no scheme at
  // all.
  for (auto& c : cases) EXPECT_EQ(eng::Application::IsAllowedUrl(c.url), c.ok) << c.url;
  EXPECT_FALSE(eng::Application::OpenURL("file:///etc/passwd"));
}

TEST(EngineFlags, ParseValuesAndRejectBadOnes) {
  eng::EngineOptions o;
  eng::FlagParser p;
  eng::AddEngineFlags(p, o);
  const char* good[] = {"fieldshot",       "--headless", "--frames", "30",      "--fixed-dt=0.02",
                        "--seed",          "7",          "--size",   "640x480", "--clock",
                        "2026-01-02T03:04"};
  // An empty result means success. The 11 counts the program name in front, and both "--flag
  // value" and "--flag=value" are accepted.
  ASSERT_FALSE(p.Parse(11, good));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 30);
  EXPECT_DOUBLE_EQ(o.fixed_dt, 0.02);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.clock->hour, 3);
  const char* shortest[] = {"fieldshot", "--fixed-dt", "0.000001"};
  // The lower bound is inclusive: 0.000001 passes here, while 0.0000009 in the table below is
  // refused.
  EXPECT_FALSE(p.Parse(3, shortest));

  struct Case {
    std::vector<const char*> args;
    // Only a part of the error text, looked up with find, so the rest of the message may change
    // freely.
    const char* why;
  } bad[] = {
      {{"x", "--nope"}, "unknown flag"},
      {{"x", "--frames"}, "needs a value"},
      {{"x", "--frames", "0"}, "--frames"},
      {{"x", "--frames", "3x"}, "--frames"},
      {{"x", "--size", "100"}, "WxH"},
      {{"x", "--fixed-dt", "-1"}, "--fixed-dt"},
      {{"x", "--clock", "noon"}, "--clock"},
      {{"x", "--headless=1"}, "takes no value"},
      {{"x", "--fixed-dt", "0.0000009"}, "--fixed-dt: expected seconds from 0.000001 to 1"},
      {{"x", "--fixed-dt", "1e-300"}, "--fixed-dt"},
      {{"x", "--safe-area", "0,80,1080"}, "L,T,W,H"},
      {{"x", "--safe-area", "0,80,1080,2200,5"}, "L,T,W,H"},
      {{"x", "--safe-area", "-1,80,1080,2200"}, "L,T,W,H"},
      {{"x", "--safe-area", "0,80,0,2200"}, "above 0"},
      {{"x", "--safe-area", "0,80,1080,0"}, "above 0"},
  };
  for (auto& c : bad) {
    // A new parser and new options for each case keep one case's values out of the next.
    eng::EngineOptions o2;
    eng::FlagParser p2;
    eng::AddEngineFlags(p2, o2);
    auto error = p2.Parse(int(c.args.size()), c.args.data());
    ASSERT_TRUE(error) << c.args[1];
    EXPECT_NE(error->find(c.why), std::string::npos) << *error;
  }
}

TEST(SafeArea, FlagIsFromTheTopLeftAndTheScreenIsFromTheBottomLeft) {
  eng::EngineOptions o;
  eng::FlagParser p;
  eng::AddEngineFlags(p, o);
  const char* args[] = {"fieldshot", "--safe-area", "0,120,1080,2200"};
  ASSERT_FALSE(p.Parse(3, args));
  ASSERT_TRUE(o.safe_area);
  // The option is written back as it was typed, measured from the top left, so the printed flag
  // can be parsed again.
  EXPECT_NE(eng::ReplayFlags(o, 1).find("--safe-area 0,120,1080,2200"), std::string::npos);

  eng::Screen::SetSize(1080, 2400);
  eng::Screen::SetSafeArea(o.safe_area);
  eng::ScreenRect r = eng::Screen::safeArea();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 80);  // 2400 - 120 - 2200
  EXPECT_EQ(r.width, 1080);
  EXPECT_EQ(r.height, 2200);

  // A rectangle past the screen's edge (the window was made smaller) is not used.
  eng::Screen::SetSize(1080, 1920);
  // 120 + 2200 = 2320 is more than the new height of 1920, so the whole screen comes back instead.
  r = eng::Screen::safeArea();
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.height, 1920);

  eng::Screen::SetSafeArea(std::nullopt);
  EXPECT_EQ(eng::Screen::safeArea().width, 1080);
  eng::Screen::SetSize(1280, 720);
}

}  // namespace
