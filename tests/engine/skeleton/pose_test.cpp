// Posing a skeleton: bone world transforms, keyed values between and at keys (linear,
// stepped, bezier), attachment switching, slot colour and skins.
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton.h"
#include "skeleton_fixture.h"

namespace {

using eng::log::Level;
using test::json;
using Posing = test::SkeletonTest;

// Compares only the bone's origin in world space; rotation is checked separately where it matters.
void ExpectAt(const eng::Bone& bone, float x, float y) {
  EXPECT_NEAR(bone.worldX, x, 1e-4f);
  EXPECT_NEAR(bone.worldY, y, 1e-4f);
}

// Follows the hand through changes to the arm above it. In the setup pose the arm at (10, 0) is
// turned 90, so the hand's offset of 20 along it points up and ends at (10, 20).
TEST_F(Posing, BonesCombineTheirParentsTransforms) {
  eng::Skeleton s(Parse(test::SmallSkeleton()));
  eng::Bone& arm = *s.FindBone("arm");
  eng::Bone& hand = *s.FindBone("hand");
  // No update is called first: a new skeleton already has its world transforms.
  ExpectAt(arm, 10, 0);
  ExpectAt(hand, 10, 20);  // the arm points up
  EXPECT_NEAR(hand.worldRotation(), 90, 1e-4f);
  // The hand inherits the quarter turn, so (5, 1) becomes (-1, 5), and adding (10, 20) gives (9,
  // 25).
  eng::Vec2 p = hand.LocalToWorld({5, 1});
  EXPECT_NEAR(p.x, 9, 1e-4f);
  EXPECT_NEAR(p.y, 25, 1e-4f);

  // A scaled, turned arm carries the hand.
  arm.scaleX = arm.scaleY = 2;
  arm.rotation = 0;
  // Changes to local values reach the world transforms only through this call.
  s.UpdateWorldTransform();
  // The arm's scale stretches the hand's offset of 20 to 40, and 10 + 40 is 50.
  ExpectAt(hand, 50, 0);
  arm.rotation = 45;
  hand.rotation = 45;
  s.UpdateWorldTransform();
  ExpectAt(hand, 10 + 40 * std::sqrt(0.5f), 40 * std::sqrt(0.5f));
  EXPECT_NEAR(hand.worldRotation(), 90, 1e-3f);

  // The skeleton's scale -1 mirrors everything about the root.
  s.SetBonesToSetupPose();
  // Only x changes sign, so the heights below stay as they were.
  s.scaleX = -1;
  s.UpdateWorldTransform();
  ExpectAt(arm, -10, 0);
  ExpectAt(hand, -10, 20);
  EXPECT_NEAR(hand.LocalToWorld({5, 1}).x, -9, 1e-4f);
}

// Samples one animation at, between and past its keys. A curve belongs to the key that starts a
// span: "stepped" at time 1 holds 40 until time 2, where the bezier takes over.
TEST_F(Posing, KeyedValuesAtAndBetweenKeys) {
  auto data = WithAnimation(json::parse(R"({"bones": {"arm": {
    "rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 40, "curve": "stepped"},
               {"time": 2, "angle": 80, "curve": [0.42, 0, 0.58, 1]}, {"time": 3, "angle": 0}],
    "translate": [{"time": 0, "x": 2, "y": -2}, {"time": 1, "x": 4, "y": 0}],
    "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 0.5}]}}})"));
  eng::Skeleton s(data);
  const eng::Animation& a = *data->FindAnimation("a");
  eng::Bone& arm = *s.FindBone("arm");
  // Rotation adds to the setup's 90.
  const struct {
    // Half way from 0 to 40 is 20 on the linear span. The bezier is symmetric, so 2.5 gives
    // exactly half of 80, and time 4 holds the last key.
    float time, angle;
  } rotations[] = {{0, 0},  {0.5f, 20}, {1, 40}, {1.5f, 40}, {1.99f, 40},
                   {2, 80}, {2.5f, 40}, {3, 0},  {4, 0}};
  for (auto [time, angle] : rotations) {
    SCOPED_TRACE(time);
    // The same skeleton is posed again and again without a reset. Keys are applied to the setup
    // values, not to the current pose, so nothing adds up.
    a.Apply(s, time);
    EXPECT_NEAR(arm.rotation, 90 + angle, 1e-3f);
  }
  a.Apply(s, 2.25f);  // the ease is slow at first
  // A straight line from 80 to 0 would be at 60 a quarter of the way in; the slow start keeps the
  // angle higher.
  EXPECT_GT(arm.rotation - 90, 62);
  EXPECT_LT(arm.rotation - 90, 80);

  // Translation adds to the setup's (10, 0); scale multiplies.
  a.Apply(s, 0.5f);
  // Half way between (2, -2) and (4, 0) is (3, -1), added to (10, 0).
  EXPECT_NEAR(arm.x, 13, 1e-4f);
  EXPECT_NEAR(arm.y, -1, 1e-4f);
  EXPECT_NEAR(arm.scaleX, 2, 1e-4f);
  EXPECT_NEAR(arm.scaleY, 0.75f, 1e-4f);
  // The hand is keyed by nothing and keeps its pose.
  EXPECT_EQ(s.FindBone("hand")->rotation, 0);
}

// Attachments switch at their key and hold until the next one, while colours blend between keys.
TEST_F(Posing, AttachmentKeysSwitchWhatASlotShowsAndColourKeysTintIt) {
  auto data = WithAnimation(json::parse(R"({"slots": {"arm": {
    "attachment": [{"time": 0.5, "name": "green"}, {"time": 1, "name": null},
                   {"time": 1.5, "name": "red"}],
    "color": [{"time": 0, "color": "ff0000ff"}, {"time": 1, "color": "0000ff00"}]}}})"));
  eng::Skeleton s(data);
  const eng::Animation& a = *data->FindAnimation("a");
  eng::Slot& arm = *s.FindSlot("arm");
  const struct {
    float time;
    const char* shown;
  } cases[] = {{0.25f, "red"}, {0.5f, "green"}, {0.9f, "green"}, {1, ""}, {1.4f, ""}, {2, "red"}};
  for (auto [time, shown] : cases) {
    SCOPED_TRACE(time);
    // Before the first attachment key, at 0.5, the slot keeps what it had. The reset makes that
    // the setup's "red" and keeps the cases independent.
    s.SetSlotsToSetupPose();
    a.Apply(s, time);
    EXPECT_EQ(arm.attachment ? arm.attachment->name : "", shown);
    EXPECT_EQ(s.FindSlot("hand")->attachment->name, "blue");
  }
  a.Apply(s, 0.5f);
  // Half way from ff0000ff to 0000ff00, red and alpha have fallen to a half and blue has risen to
  // a half.
  EXPECT_NEAR(arm.color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(arm.color.b, 0.5f, 1e-4f);
  EXPECT_NEAR(arm.color.a, 0.5f, 1e-4f);
}

// A slot's attachment is looked up by name in the current skin, then in the default one. Changing
// the skin therefore can change the sprite while the name stays.
TEST_F(Posing, SkinsAndAttachmentsByName) {
  auto data = Parse(test::SmallSkeleton());
  eng::Skeleton s(data);
  eng::Slot& arm = *s.FindSlot("arm");
  // Kept to tell the default skin's "red" from the one in "alt", which has the same name.
  const eng::Sprite* red = arm.attachment->sprite;

  EXPECT_TRUE(s.SetSkin("alt"));
  EXPECT_EQ(arm.attachment->name, "red");
  EXPECT_NE(arm.attachment->sprite, red);                   // alt's own "red"
  EXPECT_EQ(s.FindSlot("hand")->attachment->name, "blue");  // from the default skin
  // The setup pose is resolved through the current skin too, and does not go back to the default
  // one.
  s.SetSlotsToSetupPose();
  EXPECT_NE(arm.attachment->sprite, red);
  EXPECT_TRUE(s.SetSkin(""));
  EXPECT_EQ(arm.attachment->sprite, red);

  EXPECT_FALSE(s.SetSkin("gold"));
  EXPECT_EQ(Logged(Level::Warning, "has no skin 'gold'"), 1);
  // A failed change leaves the skin and the shown attachment as they were.
  EXPECT_EQ(arm.attachment->sprite, red);

  EXPECT_TRUE(s.SetAttachment("arm", "green"));
  EXPECT_EQ(arm.attachment->name, "green");
  EXPECT_FALSE(s.SetAttachment("arm", "blue"));  // the hand's, not the arm's
  EXPECT_FALSE(s.SetAttachment("leg", "green"));
  EXPECT_EQ(arm.attachment->name, "green");
  EXPECT_TRUE(s.SetAttachment("arm", ""));
  EXPECT_EQ(arm.attachment, nullptr);
  EXPECT_EQ(s.FindBone("leg"), nullptr);
}

}  // namespace
