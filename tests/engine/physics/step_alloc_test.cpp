// Counts heap allocations over steady physics frames, contacts, triggers and queries included:
// none may happen.
#include <gtest/gtest.h>

#include "engine/physics/polygon_collider2d.h"
#include "physics_fixture.h"
#include "support/alloc_counter.h"


namespace {

using eng::Vec2;

// Proves that events really arrived during the measured frames. Enter, stay and exit all add to
// one contact count, and the handlers only raise integers, so they add no allocations of their
// own.
struct Counter : eng::Component {
  int contacts = 0, triggers = 0;
  void OnCollisionEnter2D(const eng::Collision2D&) override { ++contacts; }
  void OnCollisionStay2D(const eng::Collision2D&) override { ++contacts; }
  void OnCollisionExit2D(const eng::Collision2D&) override { ++contacts; }
  void OnTriggerEnter2D(eng::Collider2D&) override { ++triggers; }
  void OnTriggerExit2D(eng::Collider2D&) override { ++triggers; }
};

struct Wind : eng::Component {
  // Looks the body up anew on each fixed step, so the component lookup is part of what must not
  // allocate.
  void FixedUpdate() override { GetComponent<eng::Rigidbody2D>()->AddForce({0.5f, 0}); }
};

using StepAllocations = test::PhysicsTest;

TEST_F(StepAllocations, SteadyStepsWithContactsTriggersAndQueriesAllocateNothing) {
  Ground();
  Box({-6, 3}, {1, 8}, "LeftWall");
  Box({6, 3}, {1, 8}, "RightWall");
  auto* ring = Box({0, 2.5f}, {1, 1}, "Ring");
  ring->GetComponent<eng::Collider2D>()->set_isTrigger(true);
  // A ball bouncing for ever between the walls, through the ring, pushed by the wind.
  auto* ball = Ball({-3, 2.5f}, 0.3f);
  // No friction and full bounce, together with zero gravity below, keep the ball travelling at the
  // ring's height of 2.5 instead of coming to rest.
  ball->GetComponent<eng::Collider2D>()->set_material({0, 1});
  Body(ball)->set_velocity({8, 0});
  Body(ball)->set_gravityScale(0);
  Body(ball)->set_collisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
  ball->AddComponent<Wind>();
  auto* counter = ball->AddComponent<Counter>();
  auto* resting = Ball({3, 2}, 0.4f, "Resting");  // lands and stays in contact
  resting->AddComponent<Counter>();
  auto* platform = Box({0, 4}, {2, 0.2f}, "Platform");
  platform->AddComponent<eng::Rigidbody2D>()->set_isKinematic(true);
  eng::Physics2D::SetDrawOrder([](const eng::GameObject& go) {
    return eng::DrawOrderKey{go.layer(), go.transform().position().z};
  });
  // A coin popping in and out: its shape is rebuilt every frame.
  auto* coin = eng::GameObject::Create("Coin");
  coin->transform().SetPosition({0, 6});
  coin->AddComponent<eng::PolygonCollider2D>()->set_points(
      std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.5f}, {0, 1}});
  coin->AddComponent<eng::BoxCollider2D>()->set_isTrigger(true);
  // Both result lists live outside the frame function so that their capacity carries over; lists
  // created inside it would allocate whenever something was found.
  std::vector<eng::Collider2D*> under;
  std::vector<eng::RaycastHit2D> hits;

  auto frame = [&](int i) {
    platform->transform().SetPosition({std::sin(float(i) * 0.05f), 4, 0});
    // Runs through 0, 0.05 and so on to 0.95, then starts over. Every twentieth frame the scale is
    // zero and the coin drops out, so leaving and returning are measured too.
    float pop = float(i % 20) / 20;
    coin->transform().SetLocalScale({pop, pop, 1});
    eng::Physics2D::OverlapPointAll({0, 2.5f}, under);
    // A ray without a direction is included on purpose next to a normal one: this path has to stay
    // free of allocations as well.
    eng::Physics2D::RaycastAll({0, 2.5f}, {0, 0}, 20, hits);
    eng::Physics2D::RaycastAll({-5, 2.5f}, {1, 0}, 20, hits);
    Frames(1);
  };
  // A hundred frames take the coin through five full cycles before counting starts.
  for (int i = 0; i < 100; ++i) frame(i);  // warm up: buffers reach their size
  int contacts = counter->contacts, triggers = counter->triggers;
  long before = test::Allocations();
  for (int i = 100; i < 400; ++i) frame(i);
  EXPECT_EQ(test::Allocations() - before, 0);
  // From here on both variables hold only what happened during the 300 measured frames, so events
  // from the warm-up cannot satisfy the checks.
  contacts = counter->contacts - contacts;
  triggers = counter->triggers - triggers;
  EXPECT_GE(triggers, 4) << "the ball kept passing through the ring";
  EXPECT_GE(contacts, 4) << "and kept hitting the walls";
}

}  // namespace
