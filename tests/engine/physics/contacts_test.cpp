// Contacts and triggers: what reaches whom, when, and what callbacks may safely do.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/layers.h"
#include "physics_fixture.h"

namespace {

using eng::Vec2;
using test::Recorder;

using Contacts = test::PhysicsTest;

// The ball's lower edge starts one unit above the ground, so the first frames pass without
// contact, and the rest of the 0.6 s yields one enter followed by stays.
TEST_F(Contacts, EnterStayAndExitReachBothObjectsAfterTheStep) {
  auto* ground = Ground();
  ground->set_tag("Ground");
  ground->set_layer(8);
  auto* ball = Ball({0, 1.5f});
  ball->set_tag("Ball");
  ball->set_layer(9);
  auto* ball_log = ball->AddComponent<Recorder>();
  auto* ground_log = ground->AddComponent<Recorder>();

  Frames(30);
  // Asserted rather than expected, because front() is read from both logs below and an empty
  // vector has none.
  ASSERT_EQ(ball_log->Count("enter"), 1);
  ASSERT_EQ(ground_log->Count("enter"), 1);
  EXPECT_GT(ball_log->Count("stay"), 5);
  EXPECT_EQ(ball_log->Count("stay"), ground_log->Count("stay"));
  // This reference, like c and g below, points into the recorder's vector. Further frames may
  // append events and move the storage, so none of them may be used after the next call to Frames.
  const auto& hit = ball_log->events.front();
  EXPECT_EQ(hit.other_tag, "Ground");
  EXPECT_EQ(hit.other_layer, 8);
  EXPECT_EQ(ground_log->events.front().other_tag, "Ball");
  EXPECT_EQ(ground_log->events.front().other_layer, 9);
  // Delivered after Box2D's step, still within the engine's fixed step.
  EXPECT_TRUE(hit.in_fixed_step);

  // What each side is told: its own collider, the other's, normals towards itself, and the
  // other's velocity relative to its own.
  const eng::Collision2D& c = hit.collision;
  EXPECT_EQ(c.otherCollider, ball->GetComponent<eng::Collider2D>());
  EXPECT_EQ(c.collider, ground->GetComponent<eng::Collider2D>());
  EXPECT_EQ(c.gameObject, ground);
  EXPECT_EQ(c.otherRigidbody, Body(ball));
  // The ground has a collider but no Rigidbody2D, so its side of the record has no body.
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_GE(c.contactCount, 1);
  EXPECT_NEAR(c.GetContact(0).normal.y, 1, 1e-4f);
  EXPECT_NEAR(c.GetContact(0).point.y, 0, 0.05f);
  // The other's velocity minus its own: 0 - (-v) = +v for the falling ball. The ground gets the
  // same value with the sign turned.
  EXPECT_GT(c.relativeVelocity.y, 1) << "the ground comes up at the falling ball";
  const eng::Collision2D& g = ground_log->events.front().collision;
  EXPECT_NEAR(g.GetContact(0).normal.y, -1, 1e-4f);
  EXPECT_LT(g.relativeVelocity.y, -1);

  // Leaving ends it on both sides.
  Body(ball)->set_velocity({0, 20});
  Frames(5);
  EXPECT_EQ(ball_log->Count("exit"), 1);
  EXPECT_EQ(ground_log->Count("exit"), 1);
  // Being last also shows that no stay follows the exit.
  EXPECT_EQ(ball_log->events.back().what, "exit");
}

// Hears one callback only; the physics passes it the others' records without a call.
struct EnterOnly : eng::Component {
  int enters = 0;
  void OnTriggerEnter2D(eng::Collider2D&) override { ++enters; }
};
struct QuietRecorder : Recorder {};  // overrides nothing itself: inherits all six

// The mask is worked out from the class at compile time, with one bit for each callback it
// overrides. Six callbacks give 0x3f, and QuietRecorder shows that inherited overrides count.
// Adding an override to EnterOnly changes its expected mask.
static_assert(eng::Component::ContactCallbacksOf<eng::Component>() == 0);
static_assert(eng::Component::ContactCallbacksOf<EnterOnly>() == eng::Component::kTriggerEnter);
static_assert(eng::Component::ContactCallbacksOf<QuietRecorder>() == 0x3f);

TEST_F(Contacts, EachComponentHearsTheCallbacksItsClassOverrides) {
  auto* ring = Box({0, 0}, {2, 2}, "Ring");
  ring->GetComponent<eng::Collider2D>()->set_isTrigger(true);
  auto* enter_only = ring->AddComponent<EnterOnly>();
  auto* inherited = ring->AddComponent<QuietRecorder>();
  eng::Physics2D::SetGravity({0, 0});
  auto* ball = Ball({-3, 0}, 0.25f);
  Body(ball)->set_velocity({5, 0});
  // The ring reaches to 1 on each side and the ball's radius is 0.25, so they overlap while x lies
  // between -1.25 and 1.25. At 5 units a second that is half a second, or about 25 steps, and the
  // ball is well past when the 100 frames end.
  Frames(100);
  EXPECT_EQ(enter_only->enters, 1);
  EXPECT_EQ(inherited->Count("trigger enter"), 1);
  EXPECT_GT(inherited->Count("trigger stay"), 2);
  EXPECT_EQ(inherited->Count("trigger exit"), 1);
}

TEST_F(Contacts, TheBodysObjectHearsItsChildrensContacts) {
  Ground();
  auto* root = eng::GameObject::Create("Target");
  root->transform().SetPosition({0, 2});
  root->AddComponent<eng::Rigidbody2D>();
  auto* root_log = root->AddComponent<Recorder>();
  auto* child = Box({0, 2}, {1, 1}, "Board");
  // The box keeps its world place (0, 2) when it is attached, so it stays centred on the root. Had
  // (0, 2) become its local offset, it would sit two units higher and the root would come to rest
  // at -1.5 instead of 0.5. The collider also has to join the body, which exists already.
  child->transform().SetParent(&root->transform());
  auto* child_log = child->AddComponent<Recorder>();
  Frames(60);
  EXPECT_EQ(child_log->Count("enter"), 1);
  EXPECT_EQ(root_log->Count("enter"), 1);
  // The root has no collider of its own, so the record it hears must name the child's.
  EXPECT_EQ(root_log->events.front().collision.otherCollider,
            child->GetComponent<eng::Collider2D>());
  EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f) << "the child's box rests on the ground";
}

TEST_F(Contacts, TriggersEnterStayAndExitWithoutStoppingTheBody) {
  auto* ring = Box({0, 0}, {2, 2}, "Ring");
  ring->set_tag("Ring");
  ring->GetComponent<eng::Collider2D>()->set_isTrigger(true);
  auto* ring_log = ring->AddComponent<Recorder>();
  eng::Physics2D::SetGravity({0, 0});
  auto* ball = Ball({-3, 0}, 0.25f);
  ball->set_tag("Ball");
  Body(ball)->set_velocity({5, 0});
  auto* ball_log = ball->AddComponent<Recorder>();
  Frames(100);
  EXPECT_EQ(ring_log->Count("trigger enter"), 1);
  EXPECT_GT(ring_log->Count("trigger stay"), 2);
  EXPECT_EQ(ring_log->Count("trigger exit"), 1);
  // The pair must be reported through the trigger callbacks alone, never as a collision too.
  EXPECT_EQ(ring_log->Count("enter"), 0);
  EXPECT_EQ(ring_log->events.front().other_tag, "Ball");
  EXPECT_EQ(ball_log->Count("trigger enter"), 1);
  EXPECT_EQ(ball_log->events.front().other_tag, "Ring");
  EXPECT_NEAR(Body(ball)->velocity().x, 5, 1e-4f) << "a trigger does not slow it";
}

TEST_F(Contacts, TheLayerMatrixLetsIgnoredLayersPassThrough) {
  auto* ground = Ground();
  ground->set_layer(8);
  auto* ball = Ball({0, 2});
  ball->set_layer(9);
  auto* log = ball->AddComponent<Recorder>();
  // Set as (9, 8) and read back as (8, 9): the order of the two layers does not matter, and other
  // pairs keep their setting.
  eng::Physics2D::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(eng::Physics2D::GetIgnoreLayerCollision(8, 9));
  EXPECT_FALSE(eng::Physics2D::GetIgnoreLayerCollision(8, 8));
  Frames(40);
  EXPECT_EQ(log->events.size(), 0u);
  EXPECT_LT(ball->transform().position().y, -1) << "it fell through";

  // Moving to a colliding layer while overlapping brings the contact back, and moving away
  // ends it.
  ball->transform().SetPosition({0, 0.4f});
  Body(ball)->set_velocity({});
  ball->set_layer(0);
  Frames(2);
  EXPECT_EQ(log->Count("enter"), 1);
  // The ball stays where it is; only the filter changes, and that alone must end the contact.
  ball->set_layer(9);
  Frames(2);
  EXPECT_EQ(log->Count("exit"), 1);
}

// Destroys what it touches, or its own object, from inside the callback.
struct Destroyer : eng::Component {
  // immediate chooses between destroying during the callback and deferring it; self chooses the
  // component's own object over the one it touched.
  bool immediate = true, self = false;
  int calls = 0;
  void OnCollisionEnter2D(const eng::Collision2D& c) override {
    // Counted before the destruction: with both flags set, this component goes with its object,
    // and no member may be touched after that.
    ++calls;
    eng::Object* victim = self ? static_cast<eng::Object*>(gameObject()) : c.gameObject;
    if (immediate)
      eng::DestroyImmediate(victim);
    else
      eng::Destroy(victim);
  }
};

TEST_F(Contacts, CallbacksMayDestroyEitherSide) {
  for (bool immediate : {true, false})
    for (bool self : {true, false}) {
      auto* ground = Ground();
      auto* ground_log = ground->AddComponent<Recorder>();
      auto* ball = Ball({0, 1});
      auto* destroyer = ball->AddComponent<Destroyer>();
      destroyer->immediate = immediate;
      destroyer->self = self;
      // Handles turn false once their object is destroyed, while the plain pointers would dangle.
      // That is why ball and destroyer are used below only in the branch where the ball survives.
      eng::Handle<eng::GameObject> ground_h(ground), ball_h(ball);
      Frames(50);
      const char* why = immediate ? (self ? "immediate, self" : "immediate, other")
                                  : (self ? "deferred, self" : "deferred, other");
      if (self) {
        EXPECT_FALSE(ball_h) << why;
        ASSERT_TRUE(ground_h) << why;
        // The ball may be gone before the ground's turn to hear of the contact, so both 0 and 1
        // are accepted. A stay would need another step with the ball present.
        EXPECT_LE(ground_log->Count("enter"), 1) << why;
        EXPECT_EQ(ground_log->Count("stay"), 0) << why;
        EXPECT_EQ(eng::Physics2D::OverlapPoint({0, -0.5f}),
                  ground->GetComponent<eng::Collider2D>());
        eng::DestroyImmediate(ground);
      } else {
        EXPECT_FALSE(ground_h) << why;
        ASSERT_TRUE(ball_h) << why;
        EXPECT_EQ(destroyer->calls, 1) << why;
        EXPECT_LT(ball->transform().position().y, 0) << why << ": nothing holds it up";
        eng::DestroyImmediate(ball);
      }
      // The survivor has been removed, and two more frames let the world settle before the next
      // round builds its own ground and ball.
      Frames(2);
    }
}

struct ThrowingListener : eng::Component {
  void OnCollisionEnter2D(const eng::Collision2D&) override { throw std::runtime_error("boom"); }
};

TEST_F(Contacts, AThrowingCallbackIsLoggedAndTheOthersStillHear) {
  auto* ground = Ground();
  // The thrower shares its object with one recorder while the other sits on the ball, so the test
  // covers both the rest of the same object and the opposite side.
  ground->AddComponent<ThrowingListener>();
  auto* ground_log = ground->AddComponent<Recorder>();
  auto* ball = Ball({0, 1});
  auto* ball_log = ball->AddComponent<Recorder>();
  Frames(20);
  EXPECT_EQ(ground_log->Count("enter"), 1);
  EXPECT_EQ(ball_log->Count("enter"), 1);
  // Just one entry, as only the enter callback throws and the ball stays on the ground afterwards.
  EXPECT_EQ(Logged(eng::log::Level::Exception, "boom"), 1);
}

// Changes the world from inside the callback: only possible outside Box2D's step.
struct Reshaper : eng::Component {
  void OnCollisionEnter2D(const eng::Collision2D& c) override {
    // Seen from the receiver, otherRigidbody is its own body, so this stops the ball that carries
    // the component and not the ground.
    c.otherRigidbody->set_bodyType(eng::RigidbodyType2D::Kinematic);
    c.otherRigidbody->set_velocity({0, 0});
    auto* extra = eng::GameObject::Create("Extra");
    extra->transform().SetPosition({10, 5});
    extra->AddComponent<eng::BoxCollider2D>();
    extra->AddComponent<eng::Rigidbody2D>();
  }
};

TEST_F(Contacts, CallbacksMayChangeBodiesAndAddNewOnes) {
  Ground();
  auto* ball = Ball({0, 1});
  ball->AddComponent<Reshaper>();
  Frames(20);
  EXPECT_TRUE(Body(ball)->isKinematic());
  // Asserted because the next line dereferences the result of the same lookup.
  ASSERT_TRUE(eng::GameObject::Find("Extra"));
  EXPECT_LT(eng::GameObject::Find("Extra")->transform().position().y, 5) << "the new body falls";
}

TEST_F(Contacts, DisablingAColliderEndsItsContacts) {
  auto* ground = Ground();
  // Placed touching the ground, so the contact begins within the first three frames.
  auto* ball = Ball({0, 0.5f});
  auto* log = ball->AddComponent<Recorder>();
  Frames(3);
  ASSERT_EQ(log->Count("enter"), 1);
  ground->GetComponent<eng::Collider2D>()->set_enabled(false);
  Frames(1);
  EXPECT_EQ(log->Count("exit"), 1);
  EXPECT_EQ(log->events.back().what, "exit");
  // The exit comes without contact points, but its collider must still be set, since the recorder
  // reads the other object's tag and layer through it.
  EXPECT_EQ(log->events.back().collision.contactCount, 0);
  Frames(20);
  EXPECT_LT(ball->transform().position().y, 0) << "nothing holds it up";
}

}  // namespace
