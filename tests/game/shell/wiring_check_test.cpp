// The one warning a controller's Bind gives: the required references left empty, in the order
// they were checked, after the controller's name; no line when nothing is missing.
#include "game/shell/wiring_check.h"

#include <gtest/gtest.h>

#include "game/unwired.h"
#include "support/engine_fixture.h"

namespace {

using WiringCheckTest = test::EngineTest;

TEST_F(WiringCheckTest, NamesWhatIsMissingInOneLine) {
  struct Case {
    bool sky, camera, clouds;
    const char* line;  // null: none
  } cases[] = {{true, true, true, nullptr},
               {false, true, true, "Weather: not wired: sky"},
               {false, false, true, "Weather: not wired: sky, camera"},
               {true, false, false, "Weather: not wired: camera, clouds"}};
  const int a_camera = 0;
  for (const Case& c : cases) {
    lines.clear();
    const int* camera = c.camera ? &a_camera : nullptr;  // a reference tests as itself
    bool complete = WiringCheck("Weather")
                        .Require(c.sky, "sky")
                        .Require(camera, "camera")
                        .Require(c.clouds, "clouds")
                        .Report();
    EXPECT_EQ(complete, c.line == nullptr);
    std::vector<std::string> expected;
    if (c.line) expected.push_back(c.line);
    EXPECT_EQ(test::UnwiredWarnings(lines), expected);
  }
}

}  // namespace
