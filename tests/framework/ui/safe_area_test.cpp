/*
 * Checks how objects are fitted to the screen: a container whose anchors follow the safe
 * rectangle, an alignment that places world objects against that rectangle or the camera's view,
 * and a one-time correction of the camera size for the aspect ratio. The components apply
 * themselves when they are added or activated, so the screen, the camera and any fields must be
 * set before that. Expected values are worked out from the fixture's 1080 by 2400 screen unless a
 * test sets another size.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/safe_area_alignment.h"
#include "framework/ui/safe_area_container.h"
#include "framework/ui/screen_shape_zoom.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::SafeAreaAlignment;
using Tesk::SafeAreaContainer;
using Tesk::SmartAspectRatio;
using SH = Tesk::SafeHorizontalAlignment;
using SV = Tesk::SafeVerticalAlignment;

// A tall phone whose cut-outs leave 120 pixels at the top and 80 at the bottom.
struct SafeArea : test::EngineTest {
  void Configure(eng::EngineOptions& o) override {
    o.width = 1080;
    o.height = 2400;
    // Here y counts down from the top edge: 120 pixels above and 2200 safe leave 2400 - 120 - 2200
    // = 80 below.
    o.safe_area = eng::ScreenInset{0, 120, 1080, 2200};
  }
  eng::RectTransform* Rect(const char* name) {
    return eng::GameObject::Create(name)->AddComponent<eng::RectTransform>();
  }
  eng::Camera* MakeCamera() {
    auto* go = eng::GameObject::Create("Main Camera");
    go->transform().SetPosition({0, 0, -10});
    return go->AddComponent<eng::Camera>();  // half height 5: ten units tall, 4.5 wide
  }
};

TEST_F(SafeArea, TheContainerAnchorsToTheSafeRectangleAndFollowsIt) {
  eng::RectTransform* rect = Rect("Panel");
  auto* container = rect->gameObject()->AddComponent<SafeAreaContainer>();
  EXPECT_FLOAT_EQ(rect->anchorMin().x, 0);
  // Anchors are fractions counted up from the bottom: 80 / 2400 = 0.0333 here, and (80 + 2200) /
  // 2400 = 0.95 for the upper one.
  EXPECT_NEAR(rect->anchorMin().y, 0.0333333f, 1e-6);
  EXPECT_FLOAT_EQ(rect->anchorMax().x, 1);
  EXPECT_FLOAT_EQ(rect->anchorMax().y, 0.95f);

  // A notch on the left, as when the phone turns: followed on the next frame.
  eng::Screen::SetSafeArea(eng::ScreenInset{108, 0, 972, 2400});
  Frames(1);
  // 108 / 1080 = 0.1, while the height is now safe from edge to edge, so the lower anchor falls
  // back to 0.
  EXPECT_FLOAT_EQ(rect->anchorMin().x, 0.1f);
  EXPECT_FLOAT_EQ(rect->anchorMin().y, 0);
  EXPECT_FLOAT_EQ(container->lastSafeArea.x, 108);

  struct Case {
    bool ignore_x, ignore_y;
    eng::Vec2 min, max;
  } cases[] = {
      {true, false, {0, 80.f / 2400}, {1, 0.95f}},
      {false, true, {0.25f, 0}, {0.75f, 1}},
      {true, true, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    // Refresh takes y from the bottom, hence 80 and not 120. Across, 270 / 1080 = 0.25 and (270 +
    // 540) / 1080 = 0.75; an ignored axis spans 0 to 1 whatever the rectangle says.
    SafeAreaContainer::Refresh({270, 80, 540, 2200}, *rect, c.ignore_x, c.ignore_y);
    EXPECT_FLOAT_EQ(rect->anchorMin().x, c.min.x) << c.ignore_x << c.ignore_y;
    EXPECT_FLOAT_EQ(rect->anchorMin().y, c.min.y) << c.ignore_x << c.ignore_y;
    EXPECT_FLOAT_EQ(rect->anchorMax().x, c.max.x) << c.ignore_x << c.ignore_y;
    EXPECT_FLOAT_EQ(rect->anchorMax().y, c.max.y) << c.ignore_x << c.ignore_y;
  }
}

TEST_F(SafeArea, BeforeTheScreenHasASizeTheRectangleIsAppliedNextFrame) {
  eng::RectTransform* rect = Rect("Panel");
  eng::Screen::SetSize(0, 0);
  // A screen of 0 by 0 gives nothing to divide by, so the call leaves the anchors alone and is
  // carried out later. This rect has no container component, so the later change can only come
  // from this call.
  SafeAreaContainer::Refresh({0, 80, 1080, 2200}, *rect, false, false);
  EXPECT_FLOAT_EQ(rect->anchorMax().y, 0.5f);  // unchanged: a new rect's centre anchor
  eng::Screen::SetSize(1080, 2400);
  Frames(1);
  EXPECT_FLOAT_EQ(rect->anchorMax().y, 0.95f);
}

TEST_F(SafeArea, AnObjectWithoutARectTransformIsRefusedWithALogLine) {
  eng::GameObject::Create("World thing")->AddComponent<SafeAreaContainer>();
  Frames(1);
  EXPECT_EQ(Logged(eng::log::Level::Error,
                   "Cannot apply safe area - no RectTransform found on World thing"),
            1);
}

TEST_F(SafeArea, AlignmentPlacesAgainstTheSafeRectangleOrTheCameraView) {
  eng::Camera* cam = MakeCamera();
  // The safe rectangle in world units: x -2.25 to 2.25, y -5 + 80/240 to -5 + 2280/240.
  const float bottom = -5 + 80.f / 240, top = -5 + 2280.f / 240;
  struct Case {
    SH h;
    SV v;
    bool relative;
    float x, y;
  } cases[] = {
      {SH::Left, SV::Top, true, -2.25f + 1, top + 2},
      {SH::Right, SV::Bottom, true, 2.25f + 1, bottom + 2},
      {SH::Center, SV::Center, true, 1, (bottom + top) / 2 + 2},
      {SH::None, SV::None, true, 7, 8},
      {SH::Right, SV::Top, false, 2.25f + 1, 5 + 2},
      {SH::Center, SV::Bottom, false, 1, -5 + 2},
  };
  for (const Case& c : cases) {
    // The offsets 1 and 2 are added in the same direction at either edge, so Right lands at 2.25 +
    // 1 = 3.25, beyond the edge. None keeps the given 7 and 8 and ignores the offset, and z passes
    // through.
    eng::Vec3 p = SafeAreaAlignment::CalculatePosition({7, 8, 3}, cam, c.h, c.v, 1, 2, c.relative);
    EXPECT_NEAR(p.x, c.x, 1e-4) << int(c.h) << int(c.v) << c.relative;
    EXPECT_NEAR(p.y, c.y, 1e-4) << int(c.h) << int(c.v) << c.relative;
    EXPECT_FLOAT_EQ(p.z, 3);
    // CalculateOffsetForPosition takes no relative flag and measures from the camera's view, so
    // only those rows can be read back.
    if (!c.relative) {  // the offset read back from where it went is the one given
      eng::Vec2 off = SafeAreaAlignment::CalculateOffsetForPosition(p, cam, c.h, c.v);
      EXPECT_NEAR(off.x, 1, 1e-4);
      EXPECT_NEAR(off.y, 2, 1e-4);
    }
  }
  EXPECT_FLOAT_EQ(SafeAreaContainer::top(), top);

  // The component aligns itself when created.
  auto* go = eng::GameObject::Create("Badge");
  go->SetActive(false);
  auto* align = go->AddComponent<SafeAreaAlignment>();
  align->hAlign = SH::Right;
  align->vAlign = SV::Top;
  align->xOffset = -0.5f;
  go->SetActive(true);
  // 2.25 - 0.5 = 1.75. The height matches the safe top, 4.5, and not the view's 5, so a new
  // component aligns to the safe rectangle with no vertical offset.
  EXPECT_NEAR(go->transform().position().x, 1.75f, 1e-4);
  EXPECT_NEAR(go->transform().position().y, top, 1e-4);
}

TEST(SmartAspect, TheFirstEntryNotAboveTheScreenRatioIsTaken) {
  const std::vector<SmartAspectRatio::Aspect> table = SmartAspectRatio().aspects;
  struct Case {
    float ratio;
    int x, y;  // 0, 0: none
  } cases[] = {
      {19.5f / 9, 13, 6},  // 2.17 meets 13:6 cut to 2.16
      {2.16f, 13, 6},      // equal after rounding
      {2.0f, 18, 9},      {16.f / 9, 16, 9}, {1.6f, 16, 10}, {4.f / 3, 4, 3}, {1.2f, 0, 0},
  };
  for (const Case& c : cases) {
    // For 16:9, about 1.78, the 18:9 entry is above the ratio and is passed over. 1.2 lies below
    // even 4:3, so Match returns null, which the checks read as 0, 0.
    const SmartAspectRatio::Aspect* a = SmartAspectRatio::Match(table, c.ratio);
    EXPECT_EQ(a ? a->x : 0, c.x) << c.ratio;
    EXPECT_EQ(a ? a->y : 0, c.y) << c.ratio;
  }
  // None, half and full of the correction towards the default ratio's width.
  const float d = 16.f / 9;
  // The third argument, 0 to 2, slides the divisor from the default ratio to the screen's. For a
  // ratio of 2 the size goes from 5 through about 4.71 to 4.44, where the view is as wide as 5
  // gives at 16:9: 4.44 * 2 = 5 * 1.78.
  EXPECT_FLOAT_EQ(SmartAspectRatio::SizeForAspect(5, 2, 0, d), 5);
  EXPECT_FLOAT_EQ(SmartAspectRatio::SizeForAspect(5, 2, 1, d), 5 * d / ((d + 2) / 2));
  EXPECT_FLOAT_EQ(SmartAspectRatio::SizeForAspect(5, 2, 2, d), 5 * d / 2);
}

TEST_F(SafeArea, TheAspectCorrectionRunsOnceOnAWideScreenAndLeaves) {
  eng::Screen::SetSize(2340, 1080);  // 19.5:9 held sideways
  auto* go = eng::GameObject::Create("Main Camera");
  auto* cam = go->AddComponent<eng::Camera>();
  go->AddComponent<SmartAspectRatio>();
  const float d = 16.f / 9, a = 2340.f / 1080;
  // The divisor is halfway between 1.78 and 2.17, so the size drops from 5 to about 4.51 as soon
  // as the component is added; the camera must therefore be there first.
  EXPECT_FLOAT_EQ(cam->orthographicSize, 5 * d / ((d - a) * 0.5f + a));
  Frames(1);
  EXPECT_FALSE(go->GetComponent<SmartAspectRatio>());

  // On the default ratio nothing changes.
  eng::Screen::SetSize(1280, 720);
  auto* plain = eng::GameObject::Create("Other")->AddComponent<eng::Camera>();
  plain->gameObject()->AddComponent<SmartAspectRatio>();
  EXPECT_FLOAT_EQ(plain->orthographicSize, 5);
}

}  // namespace
