// Rectangles: anchors, pivots and size deltas placed in a parent, outside moves, work done
// only on change, the canvas scaler's modes and the canvas following the screen size.
#include <gmock/gmock.h>

#include "engine/core/application.h"
#include "engine/ui/canvas_scaler.h"
#include "ui_fixture.h"

namespace {

using eng::Vec2;
using RectTest = test::UiTest;

struct Placement {
  const char* name;
  Vec2 anchor_min, anchor_max, pivot, position, size_delta;
  Vec2 lower_left, upper_right;  // expected world corners
};

// The parent is 200 x 100 canvas units around the screen centre (80, 60): x -20..180,
// y 10..110. The overlay canvas's world space is the screen in pixels.
const Placement kPlacements[] = {
    {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 20}, {60, 50}, {100, 70}},
    {"offset centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, -5}, {40, 20}, {70, 45}, {110, 65}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {.5f, .5f},
     {0, 0},
     {-20, -10},
     {-10, 15},
     {170, 105}},
    {"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -5}, {30, 20}, {-10, 85}, {20, 105}},
    {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {30, 20}, {140, 20}, {170, 40}},
    {"bottom strip", {0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 30}, {-20, 10}, {180, 40}},
    {"right half, pivot off centre",
     {.5f, 0},
     {1, 1},
     {.25f, .5f},
     {4, 0},
     {0, 0},
     {84, 10},
     {184, 110}},
};

TEST_F(RectTest, AnchorsPivotsAndSizeDeltasPlaceTheRectangle) {
  auto* parent = Node("parent", root(), {}, {200, 100});
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    auto* rt = Node(p.name, &parent->transform());
    rt->SetAnchors(p.anchor_min, p.anchor_max);
    rt->set_pivot(p.pivot);
    rt->set_anchoredPosition(p.position);
    rt->set_sizeDelta(p.size_delta);
    eng::Vec3 c[4];
    rt->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, p.lower_left.x, 1e-3f);
    EXPECT_NEAR(c[0].y, p.lower_left.y, 1e-3f);
    EXPECT_NEAR(c[2].x, p.upper_right.x, 1e-3f);
    EXPECT_NEAR(c[2].y, p.upper_right.y, 1e-3f);
    eng::Rect r = rt->rect();
    EXPECT_NEAR(r.x, -p.pivot.x * r.width, 1e-3f);
    EXPECT_NEAR(r.width, p.upper_right.x - p.lower_left.x, 1e-3f);
  }
}

TEST_F(RectTest, ScaleAndRotationTurnTheCornersAboutThePivot) {
  auto* rt = Node("box", root(), {0, 0}, {40, 20});
  rt->SetLocalScale({2, 2, 1});
  eng::Vec3 c[4];
  rt->GetWorldCorners(c);
  EXPECT_NEAR(c[0].x, 40, 1e-3f);
  EXPECT_NEAR(c[2].y, 80, 1e-3f);
  rt->SetLocalScale({1, 1, 1});
  rt->SetLocalRotation(90);
  rt->GetWorldCorners(c);  // lower left turns to the lower right
  EXPECT_NEAR(c[0].x, 90, 1e-3f);
  EXPECT_NEAR(c[0].y, 40, 1e-3f);
}

TEST_F(RectTest, MovingTheTransformMovesTheAnchoredPosition) {
  auto* rt = Node("box", root(), {5, 5}, {40, 20});
  rt->Refresh();
  rt->transform().SetLocalPosition({15, -5, 0});
  EXPECT_EQ(rt->anchoredPosition(), (Vec2{15, -5}));
  rt->set_anchoredPosition({0, 0});
  EXPECT_EQ(rt->transform().position(), (eng::Vec3{80, 60, 0}));
}

TEST_F(RectTest, TheRectangleIsWorkedOutAgainOnlyWhenSomethingChanged) {
  auto* parent = Node("parent", root(), {}, {200, 100});
  auto* child = Node("child", &parent->transform());
  child->Stretch();
  Frames(2);
  uint32_t serial = child->rectSerial();
  Frames(3);
  parent->set_anchoredPosition({10, 0});  // moves, but no size changes
  Frames(1);
  EXPECT_EQ(child->rectSerial(), serial);
  parent->set_sizeDelta({100, 100});
  EXPECT_EQ(child->size(), (Vec2{100, 100}));
  EXPECT_NE(child->rectSerial(), serial);
}

struct ScalerCase {
  eng::ScaleMode mode;
  eng::ScreenMatchMode match;
  float weight;
  float expected;
};

TEST_F(RectTest, TheScalerFollowsTheScreenByItsMatchMode) {
  using eng::ScaleMode, eng::ScreenMatchMode;
  // A 1600 x 600 screen against 800 x 600: twice the width, the same height.
  const ScalerCase cases[] = {
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 2},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 1},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.f)},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1},
      {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 2},
      {ScaleMode::ConstantPixelSize, ScreenMatchMode::Expand, 0, 1.5f},
  };
  eng::CanvasScaler scaler_values;  // only its fields and ScaleFor are used
  for (const ScalerCase& c : cases) {
    eng::CanvasScaler& s = scaler_values;
    s.uiScaleMode = c.mode;
    s.screenMatchMode = c.match;
    s.matchWidthOrHeight = c.weight;
    s.scaleFactor = 1.5f;
    EXPECT_NEAR(s.ScaleFor({1600, 600}), c.expected, 1e-4f);
  }
}

TEST_F(RectTest, TheCanvasFollowsTheScreenSize) {
  auto* scaler = canvas->gameObject()->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {160, 120};
  auto* panel = Node("panel", root());
  panel->Stretch();
  Frames(1);
  EXPECT_EQ(panel->size(), (Vec2{160, 120}));
  eng::Screen::SetSize(320, 240);  // as --size or a resized window would
  Frames(1);
  EXPECT_FLOAT_EQ(canvas->scaleFactor, 2);
  EXPECT_EQ(panel->size(), (Vec2{160, 120}));
  eng::Vec3 c[4];
  panel->GetWorldCorners(c);
  EXPECT_NEAR(c[2].x, 320, 1e-3f);  // the panel still covers the whole screen
  EXPECT_NEAR(c[2].y, 240, 1e-3f);
}

}  // namespace
