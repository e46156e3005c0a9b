// Contacts and triggers: Box2D's callbacks only record what happened (and ask the layer matrix);
// the records reach the objects' components after the step. Internal to the physics layer.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision2d.h"

namespace eng::physics_internal {

class ContactEvents final : public b2ContactListener, public b2ContactFilter {
 public:
  ContactEvents();

  // Layers whose colliders pass through each other: bit b of ignore[a].
  uint32_t ignore[32] = {};
  bool Ignored(int a, int b) const;

  void BeginStep() { begun_.clear(); }
  // Touching pairs that did not begin in this step and are not both asleep.
  void CollectStays(b2World& world);
  // Delivers every record so far, those added by the callbacks included, then forgets them.
  void Dispatch();
  void Clear();

  // Box2D's side: only records.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  enum class Phase : uint8_t { Enter, Stay, Exit };
  struct Record {
    Phase phase;
    bool trigger;
    ObjectId collider[2], body[2];
    Vec2 normal;         // from side 0 towards side 1
    Vec2 velocity_of_1;  // side 1's velocity minus side 0's
    int count;
    Vec2 points[Collision2D::kMaxContacts];
    float separations[Collision2D::kMaxContacts];
  };

  void Add(b2Contact* contact, Phase phase);
  void Deliver(const Record& r, int side);
  void DeliverToObject(ObjectId object, const Record& r, int side);
  // The component callback a record is delivered to, as a Component::ContactCallback bit.
  static uint8_t CallbackOf(const Record& r);

  std::vector<Record> records_;
  std::vector<b2Contact*> begun_;  // contacts that began in this step
  std::vector<ObjectId> receivers_;
};

}  // namespace eng::physics_internal
