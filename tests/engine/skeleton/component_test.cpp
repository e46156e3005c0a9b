// The skeletal-animation component in the frame loop: scaled time, the pose ready before its
// events reach the listeners, and changes made by listeners or other components shown in the
// frame that made them.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/skeleton/skeleton_animation.h"
#include "skeleton_fixture.h"

namespace {

using eng::TrackEventType;
using test::json;

// Gives one object the component and three animations. Swing turns the arm 100 degrees in 1 s, so
// its angle reads as 100 x time; jump lasts 0.1 s and keys no bone; hold60 keeps the arm at 60.
class Component : public test::SkeletonTest {
 protected:
  void SetUp() override {
    SkeletonTest::SetUp();
    json doc = test::SmallSkeleton();
    doc["animations"]["swing"] = json::parse(R"({
      "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 100}]}},
      "events": [{"time": 0.5, "name": "mid"}]})");
    doc["animations"]["jump"] = json::parse(R"({"duration": 0.1})");
    doc["animations"]["hold60"] =
        json::parse(R"({"bones": {"arm": {"rotate": [{"time": 0, "angle": 60}]}}})");
    skel = eng::GameObject::Create("character")->AddComponent<eng::SkeletonAnimation>();
    skel->SetSkeletonData(Parse(doc));
  }
  // Reads the bone as the frame loop left it and applies nothing itself, so a pose the component
  // failed to make would show up here.
  float ArmAngle() { return skel->skeleton().FindBone("arm")->rotation - 90; }

  eng::SkeletonAnimation* skel = nullptr;
};

TEST_F(Component, ItAdvancesOnScaledTimeAndPosesBeforeDeliveringEvents) {
  float posed_at_event = -1, time_at_event = -1;
  skel->state().AddListener([&](const eng::TrackEvent& e) {
    if (e.type == TrackEventType::Event) {
      // At 0.02 s a frame, swing turns 2 degrees a frame; events delivered before the pose would
      // see the arm one frame behind.
      posed_at_event = ArmAngle();
      time_at_event = e.entry->animationTime();
    }
  });
  eng::TrackEntry* swing = skel->state().SetAnimation(0, "swing", false);
  Frames(30);  // 0.6 s
  EXPECT_GE(time_at_event, 0.5f);
  EXPECT_NEAR(posed_at_event, 100 * time_at_event, 1e-3f);
  EXPECT_NEAR(swing->trackTime(), 0.6f, 1e-4f);

  eng::Time::SetTimeScale(0);  // the game is paused
  Frames(10);
  EXPECT_NEAR(swing->trackTime(), 0.6f, 1e-4f);
  eng::Time::SetTimeScale(1);
  skel->timeScale = 2;
  // Five frames of 0.02 s at double speed add 0.2 s.
  Frames(5);
  EXPECT_NEAR(swing->trackTime(), 0.8f, 1e-4f);
  EXPECT_NEAR(ArmAngle(), 80, 1e-2f);
}

TEST_F(Component, AListenersNewAnimationIsPosedInTheSameFrame) {
  int completes = 0;
  skel->state().AddListener([&](const eng::TrackEvent& e) {
    if (e.type == TrackEventType::Complete && e.entry->name() == "jump") {
      ++completes;
      skel->state().SetAnimation(0, "hold60", true);
    }
  });
  skel->state().SetAnimation(0, "jump", false);
  // Stops once the completion has been delivered, so the angle below was posed in that same frame.
  // Jump moves no bone, so 60 can come only from hold60.
  FramesUntil([&] { return completes > 0; }, 100);
  EXPECT_EQ(completes, 1);
  EXPECT_NEAR(ArmAngle(), 60, 1e-3f);
}

// Changes the target's animation from its own Update, in frame 3 alone. The target must be set
// before that frame runs.
struct LateChanger : eng::Component {
  eng::SkeletonAnimation* target = nullptr;
  void Update() override {
    if (eng::Time::frameCount() == 3) target->state().SetAnimation(0, "hold60", true);
  }
};

TEST_F(Component, AChangeLaterInTheFrameIsPosedBeforeDrawing) {
  skel->state().SetAnimation(0, "swing", true);
  eng::GameObject::Create("changer")->AddComponent<LateChanger>()->target = skel;
  while (eng::Time::frameCount() < 3) Frames(1);
  // No frame runs after the third, so a change posed one frame late would fail here.
  EXPECT_EQ(skel->state().GetCurrent(0)->name(), "hold60");
  EXPECT_NEAR(ArmAngle(), 60, 1e-3f);

  // New data gives a new state in the setup pose.
  skel->SetSkeletonData(Parse(test::SmallSkeleton()));
  EXPECT_EQ(skel->state().GetCurrent(0), nullptr);
  EXPECT_EQ(ArmAngle(), 0);
}

}  // namespace
