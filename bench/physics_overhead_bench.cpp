// What the engine adds to Box2D's own step, on a world laid out like a round of the game: the
// ground, walls, rings, coins, a kick area and buttons (static, some under a parent), a can on
// a board, a rolling ball kicked every 150 steps, and eight kinematic clouds without shapes.
// The same bodies are built again in a raw b2World and driven the same way. Each is timed hot
// (step after step) and cold (8 MiB of other memory walked between steps, as a frame's drawing
// does).
// Floor: the engine's step at most 1.5 times the raw step, hot and cold.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFloorRatio = 1.5;
constexpr int kStepsPerShot = 150;
// Both rounds advance by this same step, or their work could not be compared.
constexpr float kStep = 0.02f;

// The centre and the full width and height; RawRound halves the size for Box2D.
struct Placed {
  eng::Vec2 at, size;
  bool trigger;
};
// Static shapes: ground, walls, rings, coins, the kick area, the stick and the board.
const Placed kStatics[] = {
    {{0, -0.5f}, {60, 1}, false},    {{-12, 5}, {1, 12}, true},     {{16, 5}, {1, 12}, true},
    {{2, 4}, {0.6f, 0.6f}, true},    {{4, 5}, {0.6f, 0.6f}, true},  {{6, 6}, {0.6f, 0.6f}, true},
    {{9, 5}, {0.6f, 0.6f}, true},    {{11, 4}, {0.6f, 0.6f}, true}, {{3, 2}, {0.4f, 0.4f}, true},
    {{7, 3}, {0.4f, 0.4f}, true},    {{-6, 1}, {3, 2}, true},       {{8, 1}, {0.3f, 2}, false},
    {{8, 2.1f}, {1.6f, 0.2f}, false}};
// Buttons, under one panel object.
const Placed kButtons[] = {{{-10, 9}, {1, 1}, true},
                           {{-8, 9}, {1, 1}, true},
                           {{-6, 9}, {1, 1}, true},
                           {{-4, 9}, {1, 1}, true},
                           {{-2, 9}, {1, 1}, true}};
constexpr int kClouds = 8;
// The can is 0.6 tall, so its bottom starts at 2.2, the top of the board (2.1 + 0.1). The ball, of
// radius 0.25, starts touching the ground at 0.
const eng::Vec2 kBallStart{-6, 0.25f}, kCanStart{8, 2.5f};
const eng::Vec2 kKick{9, 8.2f};

// Lasting contacts are counted too, so a can resting on the board keeps the engine's contact
// delivery in the measured work.
struct Hits : eng::Component {
  int count = 0;
  void OnCollisionEnter2D(const eng::Collision2D&) override { ++count; }
  void OnCollisionStay2D(const eng::Collision2D&) override { ++count; }
  void OnTriggerEnter2D(eng::Collider2D&) override { ++count; }
};

eng::GameObject* Box(const char* name, const Placed& p, eng::Transform* parent = nullptr) {
  auto* go = eng::GameObject::Create(name);
  // Parented before it is placed, so the position set next has the last word on where the box
  // stands.
  if (parent) go->transform().SetParent(parent);
  go->transform().SetPosition(p.at);
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  box->set_size(p.size);
  box->set_isTrigger(p.trigger);
  return go;
}

// Both callers add the collider first and then come here for the body, its mass and the contact
// listener. Continuous detection matches the bullet flag in RawRound.
eng::Rigidbody2D* Dynamic(eng::GameObject* go, float mass) {
  auto* body = go->AddComponent<eng::Rigidbody2D>();
  body->set_mass(mass);
  body->set_collisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
  go->AddComponent<Hits>();
  return body;
}

// Has the same Build, Kick and Step as RawRound, which is all that Run asks of a round. A change
// to the layout or the kick here must be made there too, or the ratio compares two different
// worlds.
struct EngineRound {
  eng::Rigidbody2D *ball = nullptr, *can = nullptr;

  void Build() {
    for (const Placed& p : kStatics) Box("Static", p);
    auto* panel = eng::GameObject::Create("Panel");
    // Away from the origin, so the buttons' parent has a transform that is not the identity.
    panel->transform().SetPosition({1, 0});
    for (const Placed& p : kButtons) Box("Button", p, &panel->transform());
    auto* can_go = eng::GameObject::Create("Can");
    can_go->transform().SetPosition(kCanStart);
    can_go->AddComponent<eng::BoxCollider2D>()->set_size({0.4f, 0.6f});
    can = Dynamic(can_go, 0.3f);
    auto* ball_go = eng::GameObject::Create("Ball");
    ball_go->transform().SetPosition(kBallStart);
    ball_go->AddComponent<eng::CircleCollider2D>()->set_radius(0.25f);
    ball = Dynamic(ball_go, 1);
    for (int i = 0; i < kClouds; ++i) {
      auto* cloud = eng::GameObject::Create("Cloud");
      // The row runs from x -20 to 15, 5 apart, well above the can and the ball's start.
      cloud->transform().SetPosition({-20.f + 5.f * float(i), 12});
      // A child without components, so each moving cloud has a transform below it.
      eng::GameObject::Create("Puff")->transform().SetParent(&cloud->transform());
      auto* body = cloud->AddComponent<eng::Rigidbody2D>();
      body->set_bodyType(eng::RigidbodyType2D::Kinematic);
      // Speeds go from -0.4 for the first cloud to -0.75 for the eighth.
      body->set_velocity({-0.4f - 0.05f * float(i), 0});
    }
  }
  // Resets the ball's position and velocity but neither its spin nor the can: later shots meet the
  // can wherever it ended up. The raw Kick leaves the same things alone.
  void Kick() {
    ball->transform().SetPosition(kBallStart);
    ball->set_velocity({});
    ball->AddForce(kKick, eng::ForceMode2D::Impulse);
  }
  void Step() { eng::Physics2D::Simulate(kStep); }
};

// The world owns its bodies and frees them when the round is destroyed; ball and can merely point
// into it.
struct RawRound {
  b2World world{{0, -9.81f}};
  b2Body *ball = nullptr, *can = nullptr;

  b2Body* Body(b2BodyType type, eng::Vec2 at, bool bullet = false) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(at.x, at.y);
    def.bullet = bullet;
    return world.CreateBody(&def);
  }
  // Box2D clones the shape in CreateFixture, so callers may pass a local one. A mass of zero or
  // less keeps what the density gives, which suits static bodies.
  void Shape(b2Body* body, const b2Shape& shape, bool trigger, float mass = 0) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.friction = 0.4f;
    def.isSensor = trigger;
    body->CreateFixture(&def);
    if (mass <= 0) return;
    b2MassData data;
    body->GetMassData(&data);
    // Inertia is scaled by the same factor as the mass, and before the mass is overwritten, since
    // the factor needs the old value. The can has area 0.4 x 0.6 = 0.24, so at density 1 its mass
    // is 0.24 and the factor for 0.3 is 1.25.
    data.I *= mass / data.mass;
    data.mass = mass;
    body->SetMassData(&data);
  }
  void StaticBox(const Placed& p, eng::Vec2 shift = {}) {
    b2PolygonShape box;
    // SetAsBox takes half extents: the ground's 60 by 1 becomes 30 and 0.5.
    box.SetAsBox(p.size.x / 2, p.size.y / 2);
    Shape(Body(b2_staticBody, {p.at.x + shift.x, p.at.y + shift.y}), box, p.trigger);
  }
  // Creates bodies in the order EngineRound does: statics, buttons, can, ball, clouds.
  void Build() {
    for (const Placed& p : kStatics) StaticBox(p);
    for (const Placed& p : kButtons) StaticBox(p);
    b2PolygonShape can_box;
    // Half of the 0.4 by 0.6 box that the engine's can uses.
    can_box.SetAsBox(0.2f, 0.3f);
    can = Body(b2_dynamicBody, kCanStart, true);
    Shape(can, can_box, false, 0.3f);
    b2CircleShape circle;
    circle.m_radius = 0.25f;
    ball = Body(b2_dynamicBody, kBallStart, true);
    Shape(ball, circle, false, 1);
    for (int i = 0; i < kClouds; ++i)
      Body(b2_kinematicBody, {-20.f + 5.f * float(i), 12})
          ->SetLinearVelocity({-0.4f - 0.05f * float(i), 0});
  }
  void Kick() {
    // Keeps the current angle, as the engine's Kick sets just the position.
    ball->SetTransform({kBallStart.x, kBallStart.y}, ball->GetAngle());
    ball->SetLinearVelocity({0, 0});
    // The last argument wakes the body. The ball may have fallen asleep during the shot, and
    // setting a zero velocity does not wake it.
    ball->ApplyLinearImpulseToCenter({kKick.x, kKick.y}, true);
  }
  // 8 velocity and 3 position iterations; changing them changes the baseline that the ratio is
  // measured against.
  void Step() { world.Step(kStep, 8, 3); }
};

// Memory a frame's drawing would walk, evicting the physics from the caches.
void WalkOtherMemory() {
  // Static, so the 8 MiB are allocated and first touched once and not in each step.
  static std::vector<char> other(8 << 20);
  // One write in each 64 bytes, a common cache line size, makes 131072 writes a walk.
  for (size_t i = 0; i < other.size(); i += 64) other[i] = char(other[i] + 1);
  benchmark::DoNotOptimize(other.data());
}

// Expects a fresh round, since it calls Build itself. Works with any type that has Build, Kick and
// Step.
template <class Round>
void Run(benchmark::State& state, Round& round, bool cold) {
  round.Build();
  int step = 0;
  for (auto _ : state) {
    if (step++ % kStepsPerShot == 0) round.Kick();
    // Before the clock starts, like the kick: the walk's own cost stays out of the result and just
    // its effect on the caches is measured.
    if (cold) WalkOtherMemory();
    const auto t0 = Clock::now();
    round.Step();
    // The benchmarks must be registered with UseManualTime for this value to be the one reported.
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}

void EngineStep(benchmark::State& state) {
  bench::StartEngine();
  {
    // The inner scope ends the round, with its pointers into the scene, before the engine shuts
    // down.
    EngineRound round;
    // The argument becomes the cold flag: 0 is hot, 1 is cold.
    Run(state, round, state.range(0));
  }
  eng::Engine::Shutdown();
}
void RawStep(benchmark::State& state) {
  RawRound round;
  Run(state, round, state.range(0));
}
BENCHMARK(EngineStep)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
// The same argument name and values as EngineStep, because main pairs the two by name.
BENCHMARK(RawStep)->ArgName("cold")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext("floor", "EngineStep at most 1.5 x RawStep, hot and cold");
  benchmark::Initialize(&argc, argv);
  bench::SecondsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  bool ok = true;
  for (const char* arg : {"cold:0", "cold:1"}) {
    // The library builds the name from the function, the argument and the timing mode, as in
    // "EngineStep/cold:0/manual_time". Renaming any of them breaks this lookup, and the pair is
    // then skipped.
    const double engine = reporter.Median(std::string("EngineStep/") + arg + "/manual_time");
    const double raw = reporter.Median(std::string("RawStep/") + arg + "/manual_time");
    // Zero means no result, for example after a filter; skipping the pair also avoids dividing by
    // zero.
    if (engine == 0 || raw == 0) continue;
    const double ratio = engine / raw;
    std::printf("%s: engine %.2f us, raw Box2D %.2f us a step, %.2f x (floor %.1f x) %s\n", arg,
                engine * 1e6, raw * 1e6, ratio, kFloorRatio, ratio <= kFloorRatio ? "ok" : "OVER");
    // One slow pair is enough to fail the run: 6 us against 4 us is 1.5 and still passes, 6.4 us
    // is 1.6 and fails.
    ok = ok && ratio <= kFloorRatio;
  }
  return ok ? 0 : 1;
}
