// The testers' overlay: the time-scale slider's steps and the error log it collects.
#include "test_helper.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/ui/ui_framework_fixture.h"

namespace {

using Helper = Tesk::HiddenInformation::TestHelper;
using TestHelperTest = test::FrameworkUiTest;

TEST_F(TestHelperTest, TheSliderSetsTheTimeScaleInHalfSteps) {
  Helper::Switch(true);
  Helper* helper = Helper::Find();
  ASSERT_TRUE(helper);
  // The scale is the slider's whole part halved, held between 0 and 3: 2.7 gives 2 / 2 = 1, 5.99
  // gives 5 / 2 = 2.5, 7 counts as 6 and -1 as 0.
  struct Case {
    float slider, scale;
  } cases[] = {{0, 0}, {0.9f, 0}, {1, 0.5f}, {2.7f, 1}, {5.99f, 2.5f}, {6, 3}, {7, 3}, {-1, 0}};
  for (const Case& c : cases) {
    helper->SetSliderValue(c.slider);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), c.scale) << c.slider;
  }
  EXPECT_FALSE(helper->firstChange);
}

TEST_F(TestHelperTest, ErrorsAreCollectedWithThreeTraceLinesUntilSwitchedOff) {
  Helper::Switch(true);
  Helper* helper = Helper::Find();
  ASSERT_TRUE(helper);
  eng::log::Info("plain");
  eng::log::Warning("careful");
  eng::log::Error(std::string(120, 'e'));
  eng::log::Write(eng::log::Level::Exception, "thrown\nat one\n\nat two\nat three\nat four");
  // Only the error and the exception count; the info and the warning are passed over.
  EXPECT_EQ(helper->errorsCount, 2);
  EXPECT_EQ(helper->additionalLine, 2);  // the 120 characters take two more lines
  // The first entry takes 123 characters, "-- " and the 120 letters, so the rest starts right
  // after it. In the trace the blank line is dropped without using up one of the three places, and
  // "at four" is cut.
  EXPECT_EQ(helper->errorsList.substr(123), "\n\n-- thrown\n > at one\n > at two\n > at three\n\n");
  helper->OpenErrorsLog();
  EXPECT_EQ(helper->errorContent, helper->errorsList);
  helper->CloseErrorsLog();

  Helper::Switch(false);
  Frames(1);
  EXPECT_FALSE(Helper::Find());
  eng::log::Error("after");  // nobody listens any more: no crash, nothing collected
}

}  // namespace
