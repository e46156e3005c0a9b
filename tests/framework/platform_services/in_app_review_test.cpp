#include "framework/platform_services/in_app_review.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "support/engine_fixture.h"

namespace {

// Headless, so that the store page is logged rather than handed to the desktop's opener.
struct InAppReviewTest : test::EngineTest {
  void Configure(eng::EngineOptions& o) override { o.headless = true; }
};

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
