// Collider shapes: convex pieces, world scale, attachment to bodies, materials, refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/polygon_pieces.h"
#include "physics_fixture.h"

namespace {

using eng::Vec2;
using eng::physics_internal::ConvexPiece;
using eng::physics_internal::SplitIntoConvexPieces;

// Sums the cross product of each edge's two ends and halves it: the unit square, counterclockwise,
// gives 0 + 1 + 1 + 0 = 2, so area 1. The result is signed, so a clockwise piece would count as
// negative and spoil the total that the test compares.
float Area(const ConvexPiece& p) {
  float twice = 0;
  for (int i = 0; i < p.count; ++i) {
    Vec2 a = p.corners[i], b = p.corners[(i + 1) % p.count];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// Walks each run of three neighbouring corners, wrapping at the end, and fails on the first right
// turn. A straight run gives zero and passes; a clockwise piece fails even when its outline is
// convex.
bool Convex(const ConvexPiece& p) {
  for (int i = 0; i < p.count; ++i) {
    Vec2 a = p.corners[i], b = p.corners[(i + 1) % p.count], c = p.corners[(i + 2) % p.count];
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 0) return false;
  }
  return true;
}

TEST(ConvexPieces, OutlinesBecomeConvexPiecesOfTheSameArea) {
  std::vector<Vec2> dodecagon;
  // Twelve points 30 degrees apart on the unit circle. The area is 12 triangles of sin(30°) / 2 =
  // 0.25 each, so 3. Twelve corners exceed the eight a piece may have, which forces a split.
  for (int i = 0; i < 12; ++i)
    dodecagon.push_back(
        {std::cos(float(i) * eng::mathf::kPi / 6), std::sin(float(i) * eng::mathf::kPi / 6)});
  struct Case {
    const char* what;
    std::vector<Vec2> outline;
    float area;
    // A range, so that the splitter stays free in how it cuts: the six-cornered L may come back as
    // two pieces or as up to four triangles. Zero for both means that the outline encloses nothing
    // and must give no piece.
    size_t min_pieces, max_pieces;
  } cases[] = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1, 1},
      {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, 1, 1},
      {"repeated and collinear corners",
       {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
       1,
       1,
       1},
      {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, 2, 4},
      {"twelve corners", dodecagon, 3, 2, 2},
      {"bow tie: its hull", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 1, 1, 1},
      {"a line", {{0, 0}, {1, 0}, {2, 0}}, 0, 0, 0},
      {"small is fine: sizes are relative", {{0, 0}, {0.001f, 0}, {0, 0.001f}}, 5e-7f, 1, 1},
  };
  for (auto& c : cases) {
    auto pieces = SplitIntoConvexPieces(c.outline);
    EXPECT_GE(pieces.size(), c.min_pieces) << c.what;
    EXPECT_LE(pieces.size(), c.max_pieces) << c.what;
    float area = 0;
    for (auto& p : pieces) {
      // A piece needs three corners to enclose anything and may hold at most eight.
      EXPECT_TRUE(p.count >= 3 && p.count <= 8) << c.what;
      EXPECT_TRUE(Convex(p)) << c.what;
      area += Area(p);
    }
    // Equal sums show that the pieces neither leave gaps nor count a region twice. The fixed 1e-6
    // leaves room for rounding where the expected area is zero and the relative part vanishes.
    EXPECT_NEAR(area, c.area, c.area * 1e-3f + 1e-6f) << c.what;
  }
}

using Shapes = test::PhysicsTest;

TEST_F(Shapes, ShapesFollowTheWorldScale) {
  auto* parent = eng::GameObject::Create("Parent");
  parent->transform().SetLocalScale({2, 2, 1});
  auto* box = Box({0, 0}, {1, 1});
  box->transform().SetParent(&parent->transform(), false);
  box->transform().SetLocalScale({1, 1.5f, 1});
  auto* collider = box->GetComponent<eng::BoxCollider2D>();
  collider->set_offset({1, 0});
  // The parent's scale of 2, 2 times the box's own 1, 1.5 gives 2 by 3 for a unit box. The offset
  // of 1 is multiplied by 2 in the same way, which puts the centre at x = 2.
  EXPECT_NEAR(collider->bounds().size().x, 2, 1e-4f);
  EXPECT_NEAR(collider->bounds().size().y, 3, 1e-4f);
  EXPECT_NEAR(collider->bounds().center().x, 2, 1e-4f) << "the offset scales too";

  auto* circle = eng::GameObject::Create("Circle");
  circle->transform().SetLocalScale({1, 3, 1});
  auto* round = circle->AddComponent<eng::CircleCollider2D>();
  // A circle cannot become an ellipse, so an uneven scale must pick one axis: radius 0.5 times the
  // larger scale 3 gives a diameter of 3.
  EXPECT_NEAR(round->bounds().size().x, 3, 1e-4f) << "the larger scale";

  // A scale of zero takes no part until it grows (pickups pop in like this).
  circle->transform().SetLocalScale({0, 0, 1});
  // The box above spans x from 1 to 3, so only the circle could answer at the origin, and an empty
  // result means that the circle is out.
  EXPECT_FALSE(eng::Physics2D::OverlapPoint({0, 0}));
  circle->transform().SetLocalScale({1, 1, 1});
  EXPECT_EQ(eng::Physics2D::OverlapPoint({0, 0}), round);

  // A mirrored polygon is still solid.
  auto* flag = eng::GameObject::Create("Flag");
  flag->transform().SetPosition({10, 0});
  // A negative x scale reverses the order in which the corners wind, so the pieces must be turned
  // round again to count as solid. The L now reaches from x = 10 down to x = 8.
  flag->transform().SetLocalScale({-1, 1, 1});
  flag->AddComponent<eng::PolygonCollider2D>()->set_points(
      std::vector<Vec2>{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  // In the polygon's own space this is 10 - 8.5 = 1.5, 0.5, inside the lower arm. The next two
  // points map to 0.5, 1.5 in the upright arm and 1.5, 1.5 in the notch.
  EXPECT_TRUE(eng::Physics2D::OverlapPoint({8.5f, 0.5f}));
  EXPECT_TRUE(eng::Physics2D::OverlapPoint({9.5f, 1.5f}));
  EXPECT_FALSE(eng::Physics2D::OverlapPoint({8.5f, 1.5f})) << "the L's notch";
}

TEST_F(Shapes, CollidersRideTheNearestBodyAboveThem) {
  // Without gravity the velocity set below is the only cause of motion, so positions can be worked
  // out exactly.
  eng::Physics2D::SetGravity({0, 0});
  auto* target = eng::GameObject::Create("Target");
  target->transform().SetPosition({0, 5});
  target->transform().SetRotation(90);
  auto* board = Box({0, 0}, {1, 1}, "Board");
  board->transform().SetParent(&target->transform(), false);
  // The target's quarter turn carries the local offset 2, 0 to 0, 2, so the board starts at 0, 5 +
  // 2 = 7 in the world.
  board->transform().SetLocalPosition({2, 0, 0});
  auto* collider = board->GetComponent<eng::Collider2D>();
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);

  // A body added above later picks the collider up.
  auto* body = target->AddComponent<eng::Rigidbody2D>();
  // No frame runs between adding the body and this check, so the attachment must be current as
  // soon as it is asked for.
  EXPECT_EQ(collider->attachedRigidbody(), body);
  body->set_velocity({1, 0});
  Frames(50);
  // Fifty frames at speed 1 move it one unit, so a frame advances 0.02 seconds. The height of 7
  // shows that the board kept its place relative to the turned body.
  EXPECT_NEAR(collider->bounds().center().x, 1, 1e-3f);
  EXPECT_NEAR(collider->bounds().center().y, 7, 1e-3f);

  // Reparented away, it is static again and stays behind.
  board->transform().SetParent(nullptr);
  // Ten more frames carry the body on to about x = 1.2, past the 1.1 tested below, while the board
  // must still be at 1.
  Frames(10);
  EXPECT_EQ(collider->attachedRigidbody(), nullptr);
  EXPECT_NEAR(collider->bounds().center().x, 1, 1e-3f);
  EXPECT_GT(target->transform().position().x, 1.1f);
}

TEST_F(Shapes, StillCollidersFollowEveryLaterMoveAboveThem) {
  // A collider that stood still through many steps, two levels under the object that moves.
  auto* panel = eng::GameObject::Create("Panel");
  auto* holder = eng::GameObject::Create("Holder");
  holder->transform().SetParent(&panel->transform(), false);
  auto* button = Box({0, 0}, {2, 1}, "Button");
  button->transform().SetParent(&holder->transform(), false);
  auto* collider = button->GetComponent<eng::Collider2D>();
  // Lets the collider settle as unmoving first, so the checks below fail if such colliders are
  // skipped when something above them moves.
  Frames(5);

  // Two moves between steps, the first never read back.
  panel->transform().SetPosition({3, 0});
  panel->transform().SetPosition({4, 0});
  Frames(1);
  EXPECT_NEAR(collider->bounds().center().x, 4, 1e-4f);

  // A quarter turn of the middle object swaps the button's 2 by 1 extents to 1 by 2.
  holder->transform().SetLocalRotation(90);
  Frames(1);
  EXPECT_NEAR(collider->bounds().size().x, 1, 1e-4f);
  EXPECT_NEAR(collider->bounds().size().y, 2, 1e-4f);

  // The scale applies before the turn: the button's height of 1 grows to 3 along the holder's y
  // axis, which now lies along the world's x axis.
  holder->transform().SetLocalScale({1, 3, 1});
  Frames(1);
  EXPECT_NEAR(collider->bounds().size().x, 3, 1e-4f);

  // A query between steps sees a move made after the last one.
  panel->transform().SetPosition({-4, 0});
  // No frame runs after the move, so the query itself has to bring the collider up to date, and
  // the old place must be empty as well.
  EXPECT_EQ(eng::Physics2D::OverlapPoint({-4, 0}), collider);
  EXPECT_FALSE(eng::Physics2D::OverlapPoint({4, 0}));
}

TEST_F(Shapes, BouncinessAndTriggersChangeAtRunTime) {
  for (float bounciness : {0.f, 0.8f}) {
    auto* ground = Ground();
    auto* ball = Ball({0, 3});
    ball->GetComponent<eng::Collider2D>()->set_material({0.4f, bounciness});
    float highest_after_touch = 0;
    bool touched = false;
    for (int i = 0; i < 80; ++i) {
      Frames(1);
      float y = ball->transform().position().y;
      touched = touched || y < 0.6f;
      // Heights count only once the ball has come down below 0.6; otherwise its starting height of
      // 3 would pass for a bounce.
      if (touched) highest_after_touch = std::max(highest_after_touch, y);
    }
    if (bounciness > 0)
      EXPECT_GT(highest_after_touch, 1.5f);
    else
      EXPECT_LT(highest_after_touch, 0.6f);
    // As a trigger the ground lets it through.
    ground->GetComponent<eng::Collider2D>()->set_isTrigger(true);
    Frames(40);
    EXPECT_LT(ball->transform().position().y, -1);
    // Both objects go before the next pass, which builds its own ground and ball in the same
    // places.
    eng::DestroyImmediate(ground);
    eng::DestroyImmediate(ball);
  }
}

TEST_F(Shapes, NonFiniteOrNonsenseShapesAreRefusedAndChangeNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  auto* go = eng::GameObject::Create("Shapes");
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  auto* circle = go->AddComponent<eng::CircleCollider2D>();
  auto* polygon = go->AddComponent<eng::PolygonCollider2D>();
  auto* edge = go->AddComponent<eng::EdgeCollider2D>();
  struct Case {
    // Part of the error text that the refusal must log; it is used to count matching errors before
    // and after the call.
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"size",
       [&] {
         box->set_size({nan, 1});
       }},
      {"size",
       [&] {
         box->set_size({-1, 1});
       }},
      {"size",
       [&] {
         box->set_size({inf, 1});
       }},
      {"radius", [&] { circle->set_radius(nan); }},
      {"radius", [&] { circle->set_radius(-2); }},
      {"offset",
       [&] {
         circle->set_offset({0, inf});
       }},
      {"point list",
       [&] {
         polygon->set_points(std::vector<Vec2>{{0, 0}, {1, nan}, {1, 1}});
       }},
      {"point list",
       [&] {
         // Two points enclose nothing, so a polygon refuses them, while an edge below is refused
         // for having just one.
         polygon->set_points(std::vector<Vec2>{{0, 0}, {1, 1}});
       }},
      {"point list",
       [&] {
         edge->set_points(std::vector<Vec2>{{0, 0}});
       }},
      {"point list",
       [&] {
         edge->set_points(std::vector<Vec2>{{0, 0}, {inf, 0}});
       }},
      {"material",
       [&] {
         box->set_material({-1, 0});
       }},
      {"material",
       [&] {
         box->set_material({0.4f, nan});
       }},
  };
  for (auto& c : cases) {
    int before = Logged(eng::log::Level::Error, c.what);
    c.call();
    // Exactly one more error: a silent refusal fails, and so does one reported twice.
    EXPECT_EQ(Logged(eng::log::Level::Error, c.what), before + 1) << c.what;
  }
  // These are the values the colliders had when added, so a refused call must leave no part of its
  // input behind.
  EXPECT_EQ(box->size(), Vec2(1, 1));
  EXPECT_EQ(circle->radius(), 0.5f);
  EXPECT_EQ(circle->offset(), Vec2(0, 0));
  EXPECT_EQ(polygon->points().size(), 4u);
  EXPECT_EQ(edge->points().size(), 2u);
  EXPECT_EQ(box->material().friction, 0.4f);
  // The point lies about 0.28 from the centre, inside the circle's radius of 0.5 and the box's
  // half size of 0.5. The edge collider has no inside and is not found.
  EXPECT_EQ(eng::Physics2D::OverlapPointAll({0.2f, 0.2f}).size(), 3u) << "box, circle, polygon";
}

}  // namespace
