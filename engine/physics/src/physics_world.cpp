/*
 * Owns the Box2D world and runs each step: push transforms in, step, pull transforms out, then
 * deliver contacts. Bodies and colliders are listed here as plain pointers, so they have to be
 * removed before they die.
 */
#include "physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "physics_math.h"

namespace eng::physics_internal {
namespace {
// Box2D's recommended iteration counts.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
}  // namespace

PhysicsWorld& PhysicsWorld::Get() { return ProcessState::Get<PhysicsWorld>(); }

b2World& PhysicsWorld::Start() {
  if (!world_) {
    world_ = std::make_unique<b2World>(ToB2(gravity));
    world_->SetContactListener(&events_);
    world_->SetContactFilter(&events_);
  }
  // Tracked apart from the world because Shutdown drops only the world: a later Start makes a new
  // one without adding the system twice.
  if (!registered_) {
    Engine::AddSystem(this);
    registered_ = true;
  }
  return *world_;
}

void PhysicsWorld::Add(Rigidbody2D* body) {
  bodies_.push_back(body);
  ++body_generation_;
}

void PhysicsWorld::Remove(Rigidbody2D* body) {
  std::erase(bodies_, body);
  ++body_generation_;
}

void PhysicsWorld::Add(Collider2D* collider) { colliders_.push_back(collider); }
void PhysicsWorld::Remove(Collider2D* collider) { std::erase(colliders_, collider); }

void PhysicsWorld::Sync(float step_seconds) {
  if (!world_) return;
  for (Rigidbody2D* body : bodies_) body->PushTransform(step_seconds);
  for (Collider2D* collider : colliders_) collider->Sync();
}

void PhysicsWorld::Simulate(float seconds) {
  // The flag stays set until Dispatch returns, so a contact callback cannot start a nested step
  // either.
  if (stepping_) {
    log::Error("Physics2D::Simulate was called during a physics step; the call is ignored");
    return;
  }
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  b2World& world = Start();
  stepping_ = true;
  Sync(seconds);
  events_.BeginStep();
  world.Step(seconds, kVelocityIterations, kPositionIterations);
  // Transforms are pulled before Dispatch so that callbacks see the positions after the step.
  for (Rigidbody2D* body : bodies_) body->PullTransform();
  events_.CollectStays(world);
  events_.Dispatch();
  stepping_ = false;
}

// Refilter marks existing contacts for another ShouldCollide check in the next step.
void PhysicsWorld::RefilterAll() {
  for (Collider2D* collider : colliders_)
    for (b2Fixture* fixture : collider->fixtures_) fixture->Refilter();
}

void PhysicsWorld::FixedStep() { Simulate(Time::fixedDeltaTime()); }

void PhysicsWorld::Shutdown() {
  // The world goes with the engine; components that outlive it find no Box2D side.
  for (Rigidbody2D* body : bodies_) body->ForgetBody();
  for (Collider2D* collider : colliders_) collider->ForgetFixtures();
  world_.reset();
  events_.Clear();
}

}  // namespace eng::physics_internal
