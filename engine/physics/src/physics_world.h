// The one Box2D world behind the physics components: it owns the world, knows every body and
// collider, keeps Box2D and the transforms in step, and is the engine system that steps it.
// Internal to the physics layer.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "contact_events.h"
#include "engine/core/engine.h"
#include "engine/physics/physics2d.h"

namespace eng {
class Collider2D;
class Rigidbody2D;
}  // namespace eng

namespace eng::physics_internal {

class PhysicsWorld final : public EngineSystem {
 public:
  // The one world, process state. Made by ProcessState only.
  static PhysicsWorld& Get();
  PhysicsWorld() = default;

  // The Box2D world, created (and the system added to the frame loop) on first use.
  b2World& Start();
  // Null before the first use and after shutdown.
  b2World* world() const { return world_.get(); }

  void Add(Rigidbody2D* body);
  void Remove(Rigidbody2D* body);
  void Add(Collider2D* collider);
  void Remove(Collider2D* collider);
  // Changes whenever a Rigidbody2D comes or goes: colliders then look for theirs again.
  uint64_t bodyGeneration() const { return body_generation_; }
  uint64_t NextColliderSerial() { return ++collider_serial_; }
  const std::vector<Collider2D*>& colliders() const { return colliders_; }

  // Pushes moved transforms and changed shapes into Box2D (before a step or a query); before a
  // step of `step_seconds` the pending MovePosition and MoveRotation calls start too.
  void Sync(float step_seconds = 0);
  void Simulate(float seconds);
  // Re-asks the layer matrix for every collider's pairs.
  void RefilterAll();

  ContactEvents& events() { return events_; }
  Vec2 gravity = {0, -9.81f};
  DrawOrderProvider draw_order;

  void FixedStep() override;
  void Shutdown() override;

 private:
  std::unique_ptr<b2World> world_;
  bool registered_ = false;
  bool stepping_ = false;
  ContactEvents events_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  uint64_t body_generation_ = 1;
  uint64_t collider_serial_ = 0;
};

}  // namespace eng::physics_internal
