// Rigid bodies: gravity, forces and impulses, body types, moves, sleep and refused input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "physics_fixture.h"

namespace {

using eng::Vec2;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float h = 0.02f;  // the fixed step

using Bodies = test::PhysicsTest;

// The four cases vary scale, zero scale and a sideways pull. In the first, n = 50 steps of 0.02 s
// give a drop of 9.81 * 0.0004 * 50 * 51 / 2 = 5.003, so the ball ends near y = 4.997. The
// continuous formula would give 4.905, far outside the 1e-3 tolerance, so the check depends on the
// order of integration.
TEST_F(Bodies, ABallFallsByTheSteppedAmountUnderGravityAndItsScale) {
  // Box2D integrates velocity first, then position: after n steps v = g n h and the drop is
  // g h² n (n + 1) / 2, which tends to g t² / 2.
  struct Case {
    float gravity_scale;
    Vec2 gravity;
  } cases[] = {{1, {0, -9.81f}}, {2, {0, -9.81f}}, {0, {0, -9.81f}}, {1, {3, -1}}};
  for (auto& c : cases) {
    eng::Physics2D::SetGravity(c.gravity);
    auto* ball = Ball({0, 10});
    Body(ball)->set_gravityScale(c.gravity_scale);
    Body(ball)->set_angularDrag(0);
    Frames(50);
    const float n = 50;
    Vec2 g = c.gravity * c.gravity_scale;
    Vec2 drop = g * (h * h * n * (n + 1) / 2);
    EXPECT_NEAR(ball->transform().position().x, drop.x, 1e-3f) << c.gravity_scale;
    EXPECT_NEAR(ball->transform().position().y, 10 + drop.y, 1e-3f) << c.gravity_scale;
    EXPECT_NEAR(Body(ball)->velocity().y, g.y * n * h, 1e-3f);
    EXPECT_NEAR(Body(ball)->position().y, ball->transform().position().y, 1e-5f);
    // The zero-scale case leaves its ball at (0, 10), exactly where the next case creates one.
    // Each ball has to be gone at once, or the two would collide and spoil the measured drop.
    eng::DestroyImmediate(ball);
  }
  EXPECT_EQ(eng::Physics2D::gravity(), Vec2(3, -1));
}

// The wall's right face is at 0.5 and the ball's left edge at 3.5, closing at 11 units a second,
// so they meet after about 0.27 s of the one second simulated. The wall must still cover exactly 1
// unit, although the ball has mass 50.
TEST_F(Bodies, AKinematicBodyKeepsItsVelocityAndIsNotPushed) {
  eng::Physics2D::SetGravity({0, 0});
  auto* wall = Box({0, 0}, {1, 4}, "Wall");
  auto* wall_body = wall->AddComponent<eng::Rigidbody2D>();
  wall_body->set_isKinematic(true);
  wall_body->set_velocity({1, 0});
  auto* ball = Ball({4, 0});
  Body(ball)->set_mass(50);
  Body(ball)->set_velocity({-10, 0});
  Frames(50);
  EXPECT_NEAR(wall->transform().position().x, 1.0f, 1e-4f);
  EXPECT_EQ(wall_body->velocity(), Vec2(1, 0));
  // The bound also admits a ball that is merely carried along at the wall's speed of 1, so the
  // test does not depend on how bouncy the colliders are.
  EXPECT_GT(Body(ball)->velocity().x, 0.5f);  // it bounced off
}

// Applies a steady force every fixed step, as wind does.
struct Pusher : eng::Component {
  Vec2 force;
  // The force has to be added again in each fixed step because a step uses it up. The object must
  // carry a Rigidbody2D, as the result of the lookup is used unchecked.
  void FixedUpdate() override { GetComponent<eng::Rigidbody2D>()->AddForce(force); }
};

// The radii 0.25 and 2 differ 64 times in area, so a mass derived from the shape would give very
// different velocities. With the set mass of 2, the impulse (4, -2) gives (2, -1) for both.
TEST_F(Bodies, ImpulsesAndForcesChangeVelocityByTheSetMass) {
  eng::Physics2D::SetGravity({0, 0});
  // The set mass counts, not the collider's size.
  for (float radius : {0.25f, 2.f}) {
    auto* ball = Ball({0, 0}, radius);
    auto* body = Body(ball);
    body->set_mass(2);
    body->AddForce({4, -2}, eng::ForceMode2D::Impulse);
    EXPECT_EQ(body->velocity(), Vec2(2, -1)) << "an impulse acts at once";
    Frames(3);
    EXPECT_NEAR(body->velocity().x, 2, 1e-5f);

    // Clears what the impulse left, so that the next checks see the force alone: 10 / 2 * 0.02 =
    // 0.1 after one step.
    body->set_velocity({});
    body->AddForce({10, 0});
    EXPECT_EQ(body->velocity(), Vec2(0, 0)) << "a force acts over the next step";
    Frames(1);
    EXPECT_NEAR(body->velocity().x, 10 / 2.f * h, 1e-5f);
    Frames(4);
    EXPECT_NEAR(body->velocity().x, 10 / 2.f * h, 1e-5f) << "and then it is spent";

    body->set_velocity({});
    ball->AddComponent<Pusher>()->force = {10, 0};
    Frames(10);
    // Ten steps add 0.1 each, making 1.0. One missed or doubled FixedUpdate would give 0.9 or 1.1
    // and fail.
    EXPECT_NEAR(body->velocity().x, 10 / 2.f * h * 10, 1e-4f);
    eng::DestroyImmediate(ball);
  }
  // Only dynamic bodies react.
  auto* still = Ball({5, 5});
  Body(still)->set_isKinematic(true);
  Body(still)->AddForce({4, 0}, eng::ForceMode2D::Impulse);
  Body(still)->AddForce({4, 0});
  Frames(1);
  EXPECT_EQ(Body(still)->velocity(), Vec2(0, 0));
}

TEST_F(Bodies, AKickedBallLeavesItsKinematicRestAndSpins) {
  auto* ball = Ball({-3, 1});
  auto* body = Body(ball);
  body->set_isKinematic(true);
  Frames(10);
  EXPECT_EQ(ball->transform().position(), eng::Vec3(-3, 1, 0));
  // The body has to be dynamic again before the kick, since an impulse on a kinematic body has no
  // effect.
  body->set_isKinematic(false);
  body->AddForce({1, 2}, eng::ForceMode2D::Impulse);
  body->set_angularVelocity(-500);
  // Velocity equals the impulse here, which holds only for a mass of 1; the test relies on that
  // default.
  EXPECT_EQ(body->velocity(), Vec2(1, 2));
  EXPECT_NEAR(body->angularVelocity(), -500, 1e-3f);
  Frames(10);
  EXPECT_GT(ball->transform().position().x, -3);
  // Ten steps at -500 degrees a second would turn it by -100 degrees without drag. The looser
  // bound leaves room for the default angular drag.
  EXPECT_LT(ball->transform().rotation(), -50) << "the spin turns the transform";
}

TEST_F(Bodies, TransformsMoveBodiesAndBodiesMoveTransforms) {
  eng::Physics2D::SetGravity({0, 0});
  auto* ball = Ball({0, 0});
  Body(ball)->set_velocity({1, 0});
  Body(ball)->set_angularVelocity(90);
  // With drag the spin would decay, and one second at 90 degrees a second would fall short of the
  // 90 degrees expected below.
  Body(ball)->set_angularDrag(0);
  Frames(50);
  EXPECT_NEAR(ball->transform().position().x, 1, 1e-4f);
  EXPECT_NEAR(ball->transform().rotation(), 90, 1e-2f);

  // Placing the transform teleports the body and keeps its velocity.
  ball->transform().SetPosition({10, 5, 3});
  Frames(1);
  // The new place plus one step of the kept velocity: 10 + 1 * 0.02 = 10.02.
  EXPECT_NEAR(Body(ball)->position().x, 10 + h, 1e-4f);
  EXPECT_NEAR(ball->transform().position().y, 5, 1e-4f);
  EXPECT_EQ(ball->transform().position().z, 3) << "z is the transform's own";

  // A body under a moving parent follows the parent.
  auto* field = eng::GameObject::Create("Field");
  auto* can = Ball({2, 0}, 0.5f, "Can");
  // The parent is still at the origin, so the can's local and world positions are both (2, 0).
  // Moving the parent to x = -5 then puts the can at -3.
  can->transform().SetParent(&field->transform());
  Body(can)->set_isKinematic(true);
  field->transform().SetPosition({-5, 0, 0});
  Frames(1);
  EXPECT_NEAR(Body(can)->position().x, -3, 1e-5f);
  // Still for a while, then turned from above.
  Frames(5);
  // Only the parent's transform changes, yet the body must notice. The local offset (2, 0) turned
  // by 90 degrees becomes (0, 2), so the can ends at y = 2 with the parent's rotation.
  field->transform().SetRotation(90);
  Frames(1);
  EXPECT_NEAR(Body(can)->position().y, 2, 1e-4f);
  EXPECT_NEAR(Body(can)->rotation(), 90, 1e-3f);
}

TEST_F(Bodies, MovePositionSweepsAKinematicBodyInOneStep) {
  auto* block = Box({0, 0}, {1, 1});
  auto* body = block->AddComponent<eng::Rigidbody2D>();
  body->set_bodyType(eng::RigidbodyType2D::Kinematic);
  body->MovePosition({1, 0.5f});
  body->MoveRotation(45);
  EXPECT_EQ(body->position(), Vec2(0, 0)) << "nothing moves before the step";
  Frames(1);
  EXPECT_NEAR(body->position().x, 1, 1e-4f);
  EXPECT_NEAR(block->transform().position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(block->transform().rotation(), 45, 1e-3f);
  // The speed needed to reach the target must not stay on the body, or it would drift on during
  // the five frames that follow.
  EXPECT_EQ(body->velocity(), Vec2(0, 0));
  Frames(5);
  EXPECT_NEAR(body->position().x, 1, 1e-4f);
  // Further than Box2D sweeps in a step: a jump.
  body->MovePosition({30, 0});
  Frames(1);
  EXPECT_NEAR(body->position().x, 30, 1e-4f);

  auto* ball = Ball({0, 5});
  // The same call works on a dynamic body. Gravity is still on here, so only x is compared.
  Body(ball)->MovePosition({-4, 5});
  Frames(1);
  EXPECT_NEAR(Body(ball)->position().x, -4, 1e-4f);
}

TEST_F(Bodies, RotationFreezesAndRestingBodiesSleep) {
  Ground();
  // The ground's top is at y = 0, so a ball of radius 0.5 placed here starts in contact and has
  // nothing to fall.
  auto* ball = Ball({0, 0.5f});
  Body(ball)->set_constraints(eng::RigidbodyConstraints2D::FreezeRotation);
  Body(ball)->AddTorque(5, eng::ForceMode2D::Impulse);
  Frames(1);
  EXPECT_EQ(Body(ball)->angularVelocity(), 0);
  // Two seconds, well past the half second of rest after which Box2D lets a body sleep.
  Frames(100);
  EXPECT_TRUE(Body(ball)->IsSleeping());
  // No frame runs between these calls and their checks: waking and sleeping must show at once.
  Body(ball)->WakeUp();
  EXPECT_TRUE(Body(ball)->IsAwake());
  Body(ball)->Sleep();
  EXPECT_TRUE(Body(ball)->IsSleeping());
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f) << "it rests on the ground";
}

TEST_F(Bodies, BodiesThatTakeNoPartStayWhereTheyAre) {
  struct Case {
    const char* what;
    // off takes the ball out before its first step, and on brings it back after it has been moved.
    std::function<void(eng::GameObject*)> off, on;
  } cases[] = {
      {"inactive object", [](auto* go) { go->SetActive(false); },
       [](auto* go) { go->SetActive(true); }},
      {"disabled body", [](auto* go) { Body(go)->set_enabled(false); },
       [](auto* go) { Body(go)->set_enabled(true); }},
      {"not simulated", [](auto* go) { Body(go)->set_simulated(false); },
       [](auto* go) { Body(go)->set_simulated(true); }},
  };
  for (auto& c : cases) {
    auto* ball = Ball({0, 10});
    c.off(ball);
    Frames(10);
    EXPECT_EQ(ball->transform().position().y, 10) << c.what;
    EXPECT_FALSE(eng::Physics2D::OverlapPoint({0, 10})) << c.what;
    // Moved while it takes no part. Once switched on, the body must start from y = 20 and not from
    // the place it had when it was switched off.
    ball->transform().SetPosition({0, 20});
    c.on(ball);
    Frames(1);
    EXPECT_LT(ball->transform().position().y, 20) << c.what;
    EXPECT_GT(ball->transform().position().y, 19.9f) << c.what;
    eng::DestroyImmediate(ball);
  }
}

TEST_F(Bodies, DestroyingTheBodyLeavesAStaticCollider) {
  auto* ball = Ball({0, 10});
  Frames(5);
  eng::Destroy(Body(ball));
  Frames(1);
  // Read only after the frame that carries out the deferred Destroy, since the body may still move
  // during it. From here on the position must match exactly.
  float y = ball->transform().position().y;
  Frames(10);
  EXPECT_EQ(ball->transform().position().y, y);
  EXPECT_EQ(eng::Physics2D::OverlapPoint({0, y}), ball->GetComponent<eng::Collider2D>());
  EXPECT_EQ(ball->GetComponent<eng::Collider2D>()->attachedRigidbody(), nullptr);
  eng::Destroy(ball);
  Frames(1);
  EXPECT_FALSE(eng::Physics2D::OverlapPoint({0, y}));
}

TEST_F(Bodies, NonFiniteOrNonsenseInputIsRefusedAndChangesNothing) {
  eng::Physics2D::SetGravity({0, 0});
  auto* ball = Ball({0, 0});
  auto* body = Body(ball);
  // Velocity and mass are given values of their own first, so that a refused call which resets
  // them to a default would be caught as well.
  body->set_velocity({1, 0});
  body->set_mass(2);
  struct Case {
    // Serves both as the failure label and as the text counted in the error log, so it must match
    // the wording of the engine's message.
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"velocity",
       [&] {
         body->set_velocity({kNaN, 0});
       }},
      {"velocity",
       [&] {
         body->set_velocity({0, kInf});
       }},
      {"angular velocity", [&] { body->set_angularVelocity(kNaN); }},
      {"mass", [&] { body->set_mass(kNaN); }},
      {"mass", [&] { body->set_mass(0); }},
      {"mass", [&] { body->set_mass(-1); }},
      {"gravity scale", [&] { body->set_gravityScale(kInf); }},
      {"drag", [&] { body->set_drag(-1); }},
      {"angular drag", [&] { body->set_angularDrag(kNaN); }},
      {"force",
       [&] {
         body->AddForce({kNaN, 1});
       }},
      {"force",
       [&] {
         body->AddForce({kInf, 1}, eng::ForceMode2D::Impulse);
       }},
      {"torque", [&] { body->AddTorque(kNaN); }},
      {"position",
       [&] {
         body->MovePosition({kNaN, 0});
       }},
      {"position",
       [&] {
         // A finite value, but too large for a position; it must be refused just as NaN is.
         body->MovePosition({1e30f, 0});
       }},
      {"rotation", [&] { body->MoveRotation(kInf); }},
      {"gravity",
       [&] {
         eng::Physics2D::SetGravity({kNaN, 0});
       }},
  };
  for (auto& c : cases) {
    // Several cases share a label, such as the three for mass, so each one compares with the count
    // just before its own call.
    int before = Logged(eng::log::Level::Error, c.what);
    c.call();
    EXPECT_EQ(Logged(eng::log::Level::Error, c.what), before + 1) << c.what;
  }
  EXPECT_EQ(body->velocity(), Vec2(1, 0));
  EXPECT_EQ(body->angularVelocity(), 0);
  EXPECT_EQ(body->mass(), 2);
  EXPECT_EQ(body->gravityScale(), 1);
  EXPECT_EQ(eng::Physics2D::gravity(), Vec2(0, 0));
  // A bad force or target that had been stored would show only once the world steps. Fifty steps
  // at velocity 1 must still end at x = 1 with y untouched.
  Frames(50);
  EXPECT_NEAR(ball->transform().position().x, 1, 1e-4f) << "still simulated as before";
  EXPECT_EQ(ball->transform().position().y, 0);
}

}  // namespace
