// The physics of one shot: a ball kicked at a can standing on a board atop a post, over the
// ground between two wall triggers, with the wind pushing every step. Each iteration is one
// fixed step (transforms in, Box2D, transforms out, contacts delivered); every 150 steps the shot
// starts again.
// Floor: a step under 20 microseconds on average.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

constexpr double kFloorMicroseconds = 20;
// At 0.02 s a step this is 3 s of simulated time between kicks.
constexpr int kStepsPerShot = 150;

// Counts beginnings of contact, solid and trigger alike; a contact that merely lasts adds nothing.
struct Hits : eng::Component {
  int count = 0;
  void OnCollisionEnter2D(const eng::Collision2D&) override { ++count; }
  void OnTriggerEnter2D(eng::Collider2D&) override { ++count; }
};

// No Rigidbody2D is added, so the box stays where it is put. The name doubles as the tag, which is
// why both walls share one name.
eng::GameObject* StaticBox(const char* name, eng::Vec2 at, eng::Vec2 size, bool trigger = false) {
  auto* go = eng::GameObject::Create(name);
  go->set_tag(name);
  go->transform().SetPosition(at);
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  box->set_size(size);
  box->set_isTrigger(trigger);
  return go;
}

// Build comes first and once: it fills the two pointers that Kick and the wind force go through.
struct Shot {
  eng::Rigidbody2D* ball = nullptr;
  eng::Rigidbody2D* can = nullptr;

  // Neither the can nor the ball gets a position here; the Kick before the first step places both.
  void Build() {
    StaticBox("Ground", {0, -0.5f}, {60, 1});
    StaticBox("Wall", {-12, 5}, {1, 12}, true);
    StaticBox("Wall", {16, 5}, {1, 12}, true);
    StaticBox("Stick", {8, 1}, {0.3f, 2});
    auto* board = eng::GameObject::Create("Board");
    board->set_tag("Board");
    board->transform().SetPosition({8, 2.1f});
    // A trapezoid 1.6 wide below and 1.4 above. Centred at y 2.1 it spans 2.0 to 2.2, so it sits
    // exactly on the stick, whose top is 1 + 2 / 2 = 2.
    board->AddComponent<eng::PolygonCollider2D>()->set_points(
        std::vector<eng::Vec2>{{-0.8f, -0.1f}, {0.8f, -0.1f}, {0.7f, 0.1f}, {-0.7f, 0.1f}});

    auto* can_go = eng::GameObject::Create("Banka");
    can_go->set_tag("Banka");
    can_go->AddComponent<eng::PolygonCollider2D>()->set_points(
        std::vector<eng::Vec2>{{-0.2f, -0.3f},
                               {0.2f, -0.3f},
                               {0.22f, 0.25f},
                               {0.15f, 0.3f},
                               {-0.15f, 0.3f},
                               {-0.22f, 0.25f}});
    can = can_go->AddComponent<eng::Rigidbody2D>();
    can->set_mass(0.3f);
    can->set_collisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
    can_go->AddComponent<Hits>();

    auto* ball_go = eng::GameObject::Create("Ball");
    ball_go->set_tag("Ball");
    ball_go->AddComponent<eng::CircleCollider2D>()->set_radius(0.25f);
    ball = ball_go->AddComponent<eng::Rigidbody2D>();
    ball->set_collisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
    ball->gameObject()->GetComponent<eng::Collider2D>()->set_material({0.4f, 0.5f});
    ball_go->AddComponent<Hits>();
  }

  // Puts both bodies back for a new shot. Velocities are zeroed before the impulse, because an
  // impulse adds to what the body already has and leftover motion would make the shots differ.
  void Kick() {
    // The can's lowest points are 0.3 below its origin, so at 2.5 it starts on the board's top at
    // 2.2.
    can->transform().SetPosition({8, 2.5f});
    can->transform().SetRotation(0);
    can->set_velocity({});
    can->set_angularVelocity(0);
    // With a radius of 0.25 the ball just touches the ground, whose top is at 0.
    ball->transform().SetPosition({-6, 0.25f});
    ball->set_velocity({});
    ball->AddForce({9, 8.2f}, eng::ForceMode2D::Impulse);
    ball->set_angularVelocity(-500);
  }
};

void ShotStep(benchmark::State& state) {
  bench::StartEngine();
  Shot shot;
  shot.Build();
  int step = 0;
  for (auto _ : state) {
    // Kicks at steps 0, 150, 300 and so on, so the first step already has a placed ball and can.
    if (step++ % kStepsPerShot == 0) shot.Kick();
    shot.ball->AddForce({2.5f, 0});  // the wind
    eng::Physics2D::Simulate(0.02f);
  }
  // Contacts per shot, to show that the shots do reach the target.
  double shots = (step + kStepsPerShot - 1) / kStepsPerShot;
  // The division is in integers and rounds up, so a shot cut short counts as one: 301 steps give
  // 450 / 150 = 3 shots. The counts run on over all shots of the run.
  state.counters["ball_contacts_a_shot"] =
      shot.ball->gameObject()->GetComponent<Hits>()->count / shots;
  state.counters["can_contacts_a_shot"] =
      shot.can->gameObject()->GetComponent<Hits>()->count / shots;
  // Comes after the counters, which still read components of the live scene.
  eng::Engine::Shutdown();
}
BENCHMARK(ShotStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::AddCustomContext("floor", "ShotStep under 20 us a step");
  benchmark::Initialize(&argc, argv);
  bench::SecondsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // A filter on the command line may have left the benchmark out; that is no failure.
  if (!reporter.seconds.count("ShotStep")) return 0;
  double us = reporter.Median("ShotStep") * 1e6;
  std::printf("physics of one shot: %.2f us a step (floor %.0f us) %s\n", us, kFloorMicroseconds,
              us <= kFloorMicroseconds ? "ok" : "OVER");
  // The exit code carries the verdict, so a script can fail on a slow step.
  return us <= kFloorMicroseconds ? 0 : 1;
}
