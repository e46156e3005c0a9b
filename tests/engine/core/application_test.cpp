#include "engine/core/application.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/flags.h"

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
  ASSERT_FALSE(p.Parse(11, good));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 30);
  EXPECT_DOUBLE_EQ(o.fixed_dt, 0.02);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.clock->hour, 3);
  const char* shortest[] = {"fieldshot", "--fixed-dt", "0.000001"};
  EXPECT_FALSE(p.Parse(3, shortest));

  struct Case {
    std::vector<const char*> args;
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
  };
  for (auto& c : bad) {
    eng::EngineOptions o2;
    eng::FlagParser p2;
    eng::AddEngineFlags(p2, o2);
    auto error = p2.Parse(int(c.args.size()), c.args.data());
    ASSERT_TRUE(error) << c.args[1];
    EXPECT_NE(error->find(c.why), std::string::npos) << *error;
  }
}

}  // namespace
