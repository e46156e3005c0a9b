#include "framework/platform_services/in_app_review.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "support/engine_fixture.h"

namespace {

using InAppReviewTest = test::EngineTest;

TEST_F(InAppReviewTest, OffAndroidTheStorePageOpensAndTheCallbackRunsOnTheNextFrame) {
  eng::Application::SetIdentity("com.example.kick", "1.0");
  int calls = 0;
  Tesk::Services::InAppReview::Launch([&calls] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Logged(eng::log::Level::Info, "market://details?id=com.example.kick"), 1);
  Frames(2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
