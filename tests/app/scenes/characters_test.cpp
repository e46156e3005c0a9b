// The game's characters as shipped: both files load cleanly with their animations, the
// kick meets the ball at its event, and the demonstration group cycles them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/skeleton_demo.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_loader.h"
#include "support/engine_fixture.h"

namespace {

using eng::TrackEventType;

// The ball's centre from the kicker's root where the run-up leaves him, and its radius.
constexpr eng::Vec2 kBall{24, 12};
constexpr float kBallRadius = 11;
// The laces of the front foot, in the foot bone.
constexpr eng::Vec2 kStrike{12, -1};

class Characters : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Paths::SetAssetsPath(FIELDSHOT_ASSETS_DIR);
  }
};

TEST_F(Characters, BothLoadCleanlyWithTheirAnimations) {
  const struct {
    const char* file;
    std::vector<const char*> animations;
  } characters[] = {{"skeletons/kicker.json", {"idle", "run", "going_back", "shot"}},
                    {"skeletons/buddy.json", {"idle", "cheer", "wave"}}};
  for (auto& c : characters) {
    SCOPED_TRACE(c.file);
    auto data = eng::LoadSkeletonData(c.file);
    EXPECT_EQ(data->animations.size(), c.animations.size());
    for (const char* name : c.animations) EXPECT_NE(data->FindAnimation(name), nullptr) << name;
    eng::Skeleton skeleton(data);
    EXPECT_GE(skeleton.bones().size(), 14u);
    for (const eng::Slot& slot : skeleton.slots()) {
      if (slot.data->name == "blink") continue;
      ASSERT_NE(slot.attachment, nullptr) << slot.data->name;
      EXPECT_FALSE(slot.attachment->sprite->isPlaceholder()) << slot.data->name;
    }
  }
  EXPECT_TRUE(lines.empty()) << lines.front().second;
}

TEST_F(Characters, TheShotSwingsTheFrontFootBackThenThroughTheBallAtTheKickEvent) {
  auto data = eng::LoadSkeletonData("skeletons/kicker.json");
  eng::Skeleton skeleton(data);
  eng::AnimationState state(data);
  std::vector<float> kicks;
  state.AddListener([&](const eng::TrackEvent& e) {
    if (e.type == TrackEventType::Event && e.data->name == "kick") kicks.push_back(e.time);
  });
  state.SetAnimation(0, "shot", false);
  eng::Bone& foot = *skeleton.FindBone("foot_front");
  eng::Bone& plant = *skeleton.FindBone("foot_back");
  const eng::Vec2 plant_at = plant.worldPosition();
  float plant_drift = 0;
  eng::Vec2 back{1e9f, 0}, through{-1e9f, 0};
  for (int frame = 1; frame <= 60; ++frame) {  // 1 s at 60 frames a second
    state.Update(1.f / 60);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();
    state.DeliverEvents();
    float t = state.GetCurrent(0)->trackTime();
    eng::Vec2 strike = foot.LocalToWorld(kStrike);
    if (t < 0.2f && strike.x < back.x) back = strike;
    if (t > 0.3f && t < 0.45f && strike.x > through.x) through = strike;
    plant_drift = std::max(plant_drift, (plant.worldPosition() - plant_at).Length());
  }
  ASSERT_EQ(kicks, std::vector<float>{0.25f});
  // Back behind the character and up, then past the ball's centre and above it.
  EXPECT_LT(back.x, -10);
  EXPECT_GT(back.y, 25);
  EXPECT_GT(through.x, kBall.x + kBallRadius);
  EXPECT_GT(through.y, kBall.y + kBallRadius);
  // The standing foot stays planted.
  EXPECT_LT(plant_drift, 2);

  // It ends in idle's first pose, so idle follows without a jump.
  EXPECT_TRUE(state.GetCurrent(0)->IsComplete());
  eng::Skeleton idle(data);
  data->FindAnimation("idle")->Apply(idle, 0);
  for (size_t i = 0; i < idle.bones().size(); ++i) {
    EXPECT_NEAR(skeleton.bones()[i].rotation, idle.bones()[i].rotation, 1e-3f) << i;
    EXPECT_NEAR(skeleton.bones()[i].y, idle.bones()[i].y, 1e-3f) << i;
  }

  // At the kick the laces touch the back of the ball.
  data->FindAnimation("shot")->Apply(skeleton, kicks[0]);
  skeleton.UpdateWorldTransform();
  eng::Vec2 strike = foot.LocalToWorld(kStrike);
  EXPECT_NEAR((strike - kBall).Length(), kBallRadius, 2.5f);
  EXPECT_LT(strike.x, kBall.x);
}

TEST_F(Characters, TheDemonstrationCyclesEveryAnimationOfBoth) {
  eng::Transform* group = app::BuildSkeletonDemo(nullptr);
  ASSERT_NE(group, nullptr);
  std::vector<eng::SkeletonAnimation*> characters;
  group->gameObject()->GetComponentsInChildren(characters);
  ASSERT_EQ(characters.size(), 2u);
  std::set<std::string> played[2];
  bool ball_hidden = false, ball_shown = false;
  for (int frame = 0; frame < 400; ++frame) {  // 8 s of the 6.55 s cycle
    Frames(1);
    for (size_t i = 0; i < 2; ++i)
      if (auto* e = characters[i]->state().GetCurrent(0)) played[i].insert(e->name());
    bool shown = group->Find("ball")->gameObject()->activeSelf();
    ball_hidden |= !shown;
    ball_shown |= shown;
  }
  EXPECT_EQ(played[0], (std::set<std::string>{"idle", "run", "shot", "going_back"}));
  EXPECT_EQ(played[1], (std::set<std::string>{"idle", "cheer", "wave"}));
  EXPECT_TRUE(ball_hidden);
  EXPECT_TRUE(ball_shown);
  EXPECT_TRUE(lines.empty()) << lines.front().second;
}

}  // namespace
