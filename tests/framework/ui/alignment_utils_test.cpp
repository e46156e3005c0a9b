/*
 * Checks how alignment rules turn into world positions under an orthographic camera and how those
 * positions turn back into offsets. The calculations are called directly, and one test lets the
 * component apply them in a frame. The rest covers the rectangle helpers, which need no camera.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/alignment.h"
#include "framework/ui/rect_transform_utils.h"
#include "support/engine_fixture.h"

namespace {

using Tesk::Alignment;
using H = Alignment::hAlignment;
using V = Alignment::vAlignment;

// A camera at (3, 1) that sees 20 x 10 world units: x from -7 to 13, y from -4 to 6.
struct AlignmentTest : test::EngineTest {
  eng::Camera* camera = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    auto* go = eng::GameObject::Create("Main Camera");
    camera = go->AddComponent<eng::Camera>();
    // This is half the height of the view, so 5 gives 10 units, and the aspect of 2 makes it 20
    // wide.
    camera->orthographicSize = 5;
    camera->set_aspect(2);
    go->transform().SetPosition({3, 1, -10});
  }
};

TEST_F(AlignmentTest, RulesPlaceAgainstTheCameraView) {
  // Edge rules add the offset in world units: left is -7 + 1 = -6 and top is 6 - 1 = 5. Relative
  // rules count it in half views from the centre: 3 + 1 * 10 = 13 and 1 - 1 * 5 = -4. The none
  // rule ignores the offset, and z is kept in each row.
  struct Case {
    H h;
    V v;
    eng::Vec2 offset;
    eng::Vec3 expected;
  } cases[] = {
      {H::left, V::top, {1, -1}, {-6, 5, 7}},
      {H::center, V::center, {0.5f, 0.5f}, {3.5f, 1.5f, 7}},
      {H::right, V::bottom, {-1, 1}, {12, -3, 7}},
      {H::centerRelative, V::centerRelative, {1, -1}, {13, -4, 7}},
      {H::centerRelative, V::centerRelative, {0, 0}, {3, 1, 7}},
      {H::none, V::none, {4, 4}, {100, 200, 7}},
  };
  for (const Case& c : cases) {
    eng::Vec3 p =
        Alignment::CalculatePosition({100, 200, 7}, *camera, c.h, c.v, c.offset.x, c.offset.y);
    EXPECT_EQ(p, c.expected) << int(c.h) << "," << int(c.v);
    // The offsets are recovered from the place, except where a rule leaves it alone.
    if (c.h != H::none) {
      EXPECT_EQ(Alignment::CalculateOffsetForPosition(p, *camera, c.h, c.v), c.offset);
    }
  }
}

TEST_F(AlignmentTest, ARelativeAlignmentPinsToTheEdgesAtItsFirstStep) {
  auto* go = eng::GameObject::Create("Flag");
  auto* a = go->AddComponent<Alignment>();
  a->awakeApply = false;
  a->relative = true;
  a->hAlign = H::left;  // overridden by relative
  a->xOffset = 1;
  a->yOffset = -1;
  // Adding the component and setting its fields has moved nothing yet; the frame does.
  EXPECT_EQ(go->transform().position(), eng::Vec3(0, 0, 0));
  Frames(1);
  EXPECT_EQ(go->transform().position(), eng::Vec3(13, -4, 0));

  // A view of no height gives no relative offset.
  camera->orthographicSize = 0;
  // The half height would be the divisor here, so the zero case has to be caught.
  EXPECT_EQ(Alignment::CalculateOffsetForPosition({5, 5, 0}, *camera, H::none, V::centerRelative),
            eng::Vec2(0, 0));
}

TEST(RectTransformUtils, MultiplyV2IsTheComponentWiseProduct) {
  // An empty list gives the neutral factor of a product.
  EXPECT_EQ(Tesk::RectTransformUtils::MultiplyV2({}), eng::Vec2(1, 1));
  EXPECT_EQ(Tesk::RectTransformUtils::MultiplyV2({{2, 3}, {4, 5}}), eng::Vec2(8, 15));
}

struct CenterPivotTest : test::EngineTest {};

// The pivot moves half the size times the scale: 100 * 0.5 * 2 = 100 takes x from 10 to 110, and
// 50 * 0.5 * 2 = 50 takes y from 20 to 70. The rectangle itself stays in place.
TEST_F(CenterPivotTest, MovesByHalfTheScaledSize) {
  auto* rt = eng::GameObject::Create("Box")->AddComponent<eng::RectTransform>();
  rt->set_pivot({0, 0});
  rt->set_sizeDelta({100, 50});
  rt->SetLocalScale({2, 2, 1});
  rt->set_anchoredPosition({10, 20});
  Tesk::RectTransformUtils::CenterPivot(*rt);
  EXPECT_EQ(rt->pivot(), eng::Vec2(0.5f, 0.5f));
  EXPECT_EQ(rt->anchoredPosition(), eng::Vec2(110, 70));
}

}  // namespace
