// Point, circle and ray queries: masks, the draw order, and what takes no part.
#include <gtest/gtest.h>

#include <map>

#include "engine/physics/edge_collider2d.h"
#include "physics_fixture.h"

namespace {

using eng::Collider2D;
using eng::Vec2;

using Queries = test::PhysicsTest;

Collider2D* ColliderOf(eng::GameObject* go) { return go->GetComponent<Collider2D>(); }

TEST_F(Queries, APointQueryHonoursTheLayerMask) {
  auto* kick = Box({0, 0}, {4, 4}, "KickArea");
  kick->set_layer(8);
  auto* other = Box({0, 0}, {2, 2}, "Other");
  other->set_layer(9);
  auto* hidden = Box({0, 0}, {2, 2}, "Hidden");
  hidden->set_layer(2);  // "Ignore Raycast"

  // A mask has one bit per layer, so 1u << 8 lets through layer 8 alone. All three boxes cover
  // this point, which leaves the mask as the only thing that tells them apart.
  auto hits = eng::Physics2D::OverlapPointAll({0.5f, 0.5f}, eng::LayerMask(1u << 8));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], ColliderOf(kick));
  EXPECT_EQ(eng::Physics2D::OverlapPointAll({0.5f, 0.5f}).size(), 2u)
      << "the default skips layer 2";
  EXPECT_EQ(eng::Physics2D::OverlapPointAll({0.5f, 0.5f}, eng::kAllLayers).size(), 3u);
  // The point lies inside KickArea, which reaches to 2, but outside Other, which reaches to 1. The
  // one box there is on a layer the mask leaves out.
  EXPECT_TRUE(eng::Physics2D::OverlapPointAll({1.5f, 1.5f}, eng::LayerMask(1u << 9)).empty());

  // A zero-direction ray is the same query, with the point as the hit point.
  auto rays = eng::Physics2D::RaycastAll({0.5f, 0.5f}, {0, 0}, 20, eng::LayerMask(1u << 8));
  ASSERT_EQ(rays.size(), 1u);
  EXPECT_EQ(rays[0].collider, ColliderOf(kick));
  EXPECT_EQ(rays[0].point, Vec2(0.5f, 0.5f));
  EXPECT_EQ(rays[0].distance, 0);
}

TEST_F(Queries, ResultsComeTopmostFirstAsDrawn) {
  auto* button = Box({0, 0}, {1, 1}, "Button");
  auto* cover = Box({0, 0}, {10, 10}, "Cover");
  auto* field = Box({0, 0}, {10, 10}, "Field");
  // Without a provider: the smaller z is on top, then the later collider.
  button->transform().SetPosition({0, 0, -1});
  auto hits = eng::Physics2D::OverlapPointAll({0, 0});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], ColliderOf(button));
  EXPECT_EQ(hits[1], ColliderOf(field));
  EXPECT_EQ(hits[2], ColliderOf(cover));

  // The renderer's order decides once it is set: the full-screen cover is drawn over all.
  std::map<std::string, eng::DrawOrderKey> order = {
      {"Field", {0, 0}}, {"Button", {5, 0}}, {"Cover", {100, 0}}};
  // The map is captured by reference, so the change made to it further down reaches the next query
  // without setting the order again.
  eng::Physics2D::SetDrawOrder([&](const eng::GameObject& go) { return order[go.name()]; });
  hits = eng::Physics2D::OverlapPointAll({0, 0});
  EXPECT_EQ(hits[0], ColliderOf(cover));
  // Button still has the smallest z but no longer comes first: the provider's key takes precedence
  // over the transform.
  EXPECT_EQ(hits[1], ColliderOf(button));
  EXPECT_EQ(hits[2], ColliderOf(field));
  EXPECT_EQ(eng::Physics2D::OverlapPoint({0, 0}), ColliderOf(cover));
  EXPECT_EQ(eng::Physics2D::RaycastAll({0, 0}, {0, 0}, 20).front().collider, ColliderOf(cover));

  // Within one order, depth decides.
  order["Button"] = {100, 1};
  EXPECT_EQ(eng::Physics2D::OverlapPoint({0, 0}), ColliderOf(button));
}

TEST_F(Queries, OnlyCollidersTakingPartAreFound) {
  auto* inactive = Box({0, 0}, {1, 1}, "Inactive");
  inactive->SetActive(false);
  auto* disabled = Box({0, 0}, {1, 1}, "Disabled");
  disabled->GetComponent<Collider2D>()->set_enabled(false);
  auto* edge = eng::GameObject::Create("Edge");
  // An edge is a line without an inside, so a point query does not report it even with all layers
  // allowed.
  edge->AddComponent<eng::EdgeCollider2D>();
  EXPECT_TRUE(eng::Physics2D::OverlapPointAll({0, 0}, eng::kAllLayers).empty());

  // A static collider follows its transform before the next step, as seen by queries.
  auto* moved = Box({0, 0}, {1, 1}, "Moved");
  // No frame runs in this test. The query itself has to see the new place and forget the old one,
  // and the same goes for the object activated below.
  moved->transform().SetPosition({5, 5});
  EXPECT_EQ(eng::Physics2D::OverlapPoint({5, 5}), ColliderOf(moved));
  EXPECT_FALSE(eng::Physics2D::OverlapPoint({0, 0}));
  inactive->SetActive(true);
  EXPECT_EQ(eng::Physics2D::OverlapPoint({0, 0}), ColliderOf(inactive));
}

TEST_F(Queries, RaysHitNearestFirstAndCirclesFindWhatTheyTouch) {
  auto* near_box = Box({3, 0}, {1, 1}, "Near");
  auto* far_box = Box({6, 0}, {1, 1}, "Far");
  auto* ground = eng::GameObject::Create("Line");
  ground->transform().SetPosition({9, 0});
  ground->AddComponent<eng::EdgeCollider2D>()->set_points(std::vector<Vec2>{{0, -2}, {0, 2}});
  // The direction has length 2, yet distances are in world units: the near box's face is at 3 -
  // 0.5 = 2.5. Measured in multiples of the direction it would be 1.25.
  auto hits = eng::Physics2D::RaycastAll({0, 0}, {2, 0}, 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, ColliderOf(near_box));
  EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-4f);
  EXPECT_NEAR(hits[0].normal.x, -1, 1e-4f);
  EXPECT_EQ(hits[1].collider, ColliderOf(far_box));
  EXPECT_EQ(hits[2].collider, ColliderOf(ground)) << "rays do hit edges";
  // The far box begins at 5.5, beyond the length of 4, so only the near one is left.
  EXPECT_EQ(eng::Physics2D::RaycastAll({0, 0}, {1, 0}, 4).size(), 1u) << "the distance limits it";
  EXPECT_EQ(eng::Physics2D::Raycast({0, 0}, {1, 0}).collider, ColliderOf(near_box));
  EXPECT_FALSE(eng::Physics2D::Raycast({0, 0}, {-1, 0}));

  // The near box ends at 3.5 and the far one begins at 5.5, each 1.0 from the centre. A radius of
  // 1.1 therefore reaches both, and 0.9 reaches neither.
  auto touching = eng::Physics2D::OverlapCircleAll({4.5f, 0}, 1.1f);
  EXPECT_EQ(touching.size(), 2u);
  EXPECT_EQ(eng::Physics2D::OverlapCircleAll({4.5f, 0}, 0.9f).size(), 0u);
}

// The box at the origin lies where the valid parts of these queries point, so an empty result
// comes from the bad value and not from an empty scene.
TEST_F(Queries, BadQueriesFindNothing) {
  Box({0, 0}, {1, 1});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(eng::Physics2D::OverlapPointAll({nan, 0}).empty());
  EXPECT_TRUE(eng::Physics2D::RaycastAll({0, 0}, {nan, 1}, 5).empty());
  EXPECT_TRUE(eng::Physics2D::RaycastAll({-5, 0}, {1, 0}, nan).empty());
  EXPECT_TRUE(eng::Physics2D::OverlapCircleAll({0, 0}, -1).empty());
  // A length of 0 tests only the starting point, and the box extends no further than -0.5.
  EXPECT_EQ(eng::Physics2D::RaycastAll({-5, 0}, {1, 0}, 0).size(), 0u) << "a point query at -5";
}

}  // namespace
