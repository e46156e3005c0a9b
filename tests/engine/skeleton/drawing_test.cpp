// A tiny skeleton drawn and read back: attachments on their bones, draw order, flip, colours,
// sorting among sprites and bounds.
#include <gtest/gtest.h>

#include "engine/render/render_fixture.h"
#include "engine/render/scene_renderer.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_loader.h"

namespace {

using test::Rgb;

// One skeleton unit is one pixel: 10 units a world unit under a camera of 10 pixels a unit.
// The arm points up from the origin with a 10 x 40 red bar along it; the hand, 30 up the arm,
// shows a 10 x 10 blue square.
constexpr const char* kSkeleton = R"({
  "skeleton": {"name": "tiny", "pixelsPerUnit": 10},
  "bones": [{"name": "root"},
            {"name": "arm", "parent": "root", "rotation": 90, "length": 40},
            {"name": "hand", "parent": "arm", "x": 30}],
  "slots": [{"name": "arm", "bone": "arm", "attachment": "bar"},
            {"name": "hand", "bone": "hand", "attachment": "dot"}],
  "skins": {"default": {
    "arm": {"bar": {"sprite": "art/bar.svg", "x": 20, "rotation": -90}},
    "hand": {"dot": {"sprite": "art/dot.svg"}}}}
})";

class SkeletonDrawing : public test::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    WriteAsset("art/bar.svg", test::SolidSvg(10, 40, "#ff0000"));
    WriteAsset("art/dot.svg", test::SolidSvg(10, 10, "#0000ff"));
    AddCamera("Main Camera", {0.2f, 0.2f, 0.2f, 1});
    skel = eng::GameObject::Create("tiny")->AddComponent<eng::SkeletonAnimation>();
    skel->SetSkeletonData(eng::ParseSkeletonData(kSkeleton, "tiny"));
  }
  void Pose(float arm_rotation) {
    skel->skeleton().FindBone("arm")->rotation = arm_rotation;
    skel->skeleton().UpdateWorldTransform();
  }
  eng::SkeletonAnimation* skel = nullptr;
};

TEST_F(SkeletonDrawing, AttachmentsFollowTheirBonesBackToFront) {
  // The bar: x 75..85, y 60..100 from the screen centre (80, 60); the dot over it at y 85..95.
  EXPECT_THAT(PixelAt(80, 70), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(80, 98), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(80, 90), Rgb(0, 0, 255));
  EXPECT_THAT(PixelAt(90, 70), Rgb(51, 51, 51));
  EXPECT_THAT(PixelAt(80, 103), Rgb(51, 51, 51));
  EXPECT_EQ(eng::SceneRenderer::lastFrame().quads, 2);
  EXPECT_EQ(eng::SceneRenderer::lastFrame().drawCalls, 1);

  eng::Bounds b = skel->bounds();
  EXPECT_NEAR(b.min().x, -0.5f, 1e-4f);
  EXPECT_NEAR(b.max().x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.min().y, 0, 1e-4f);
  EXPECT_NEAR(b.max().y, 4, 1e-4f);

  // The arm turned to point right: the bar at x 80..120, the dot at x 105..115.
  Pose(0);
  EXPECT_THAT(PixelAt(90, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(110, 60), Rgb(0, 0, 255));
  EXPECT_THAT(PixelAt(80, 75), Rgb(51, 51, 51));
  eng::Vec3 hand = skel->BoneToWorld(*skel->skeleton().FindBone("hand"));
  EXPECT_NEAR(hand.x, 3, 1e-4f);
  EXPECT_NEAR(hand.y, 0, 1e-4f);

  // Mirrored about the root, and moved with the object.
  skel->skeleton().scaleX = -1;
  Pose(0);
  EXPECT_THAT(PixelAt(70, 60), Rgb(255, 0, 0));
  EXPECT_THAT(PixelAt(50, 60), Rgb(0, 0, 255));
  EXPECT_THAT(PixelAt(90, 60), Rgb(51, 51, 51));
  skel->transform().SetPosition({2, 1, 0});
  EXPECT_THAT(PixelAt(70, 70), Rgb(0, 0, 255));
  EXPECT_NEAR(skel->bounds().min().x, -2, 1e-4f);
}

TEST_F(SkeletonDrawing, ColoursMultiplyAndAHiddenSlotDrawsNothing) {
  skel->color = {0.5f, 1, 1, 1};
  skel->skeleton().color = {1, 1, 0.5f, 1};
  skel->skeleton().FindSlot("hand")->color = {1, 1, 1, 0};
  EXPECT_THAT(PixelAt(80, 70), Rgb(128, 0, 0));
  EXPECT_THAT(PixelAt(80, 90), Rgb(128, 0, 0));  // the dot is see-through: the bar shows
  skel->skeleton().SetAttachment("arm", "");
  EXPECT_THAT(PixelAt(80, 70), Rgb(51, 51, 51));
  EXPECT_EQ(eng::SceneRenderer::lastFrame().quads, 0);
}

TEST_F(SkeletonDrawing, ItSortsWithSpritesByLayerAndOrder) {
  eng::SortingLayers::Set({"Back", "Default"});
  auto* square = AddSprite(Solid("green", 20, 20, "#00ff00"), {0, 3, 0});
  square->sortingOrder = 1;
  EXPECT_THAT(PixelAt(80, 90), Rgb(0, 255, 0));
  skel->sortingOrder = 2;
  EXPECT_THAT(PixelAt(80, 90), Rgb(0, 0, 255));
  skel->set_sortingLayerName("Back");
  EXPECT_THAT(PixelAt(80, 90), Rgb(0, 255, 0));
}

}  // namespace
