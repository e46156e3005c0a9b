/*
 * Turns Box2D contact callbacks into component callbacks in two stages. While the world steps,
 * begins and ends are copied into records that name colliders and bodies by id; afterwards
 * touching pairs that did not just begin are added as stays. Dispatch then walks the records in
 * order and tells both sides of each pair, resolving the ids again before every callback because
 * user code may have destroyed things in between. The same object is also Box2D's contact filter,
 * answering from the layer matrix.
 */
#include "contact_events.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "physics_math.h"
#include "engine/physics/rigidbody2d.h"

namespace eng::physics_internal {
namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// A body without a Rigidbody2D in its user data gives an empty id, which Deliver reads as having
// no body object to tell.
ObjectId BodyIdOf(b2Fixture* fixture) {
  auto* body = reinterpret_cast<Rigidbody2D*>(fixture->GetBody()->GetUserData().pointer);
  return body ? body->id() : ObjectId{};
}

// The cast is unchecked, so T has to match the kind of object the id was taken from. Callers test
// the result for null.
template <class T>
T* Live(ObjectId id) {
  return static_cast<T*>(Object::Resolve(id));
}

}  // namespace

// Phase is used as the index, so both tables must keep the order of its enumerators: a trigger
// record in phase Stay picks kTrigger[1], which is kTriggerStay.
uint8_t ContactEvents::CallbackOf(const Record& r) {
  static constexpr uint8_t kCollision[] = {Component::kCollisionEnter, Component::kCollisionStay,
                                           Component::kCollisionExit};
  static constexpr uint8_t kTrigger[] = {Component::kTriggerEnter, Component::kTriggerStay,
                                         Component::kTriggerExit};
  return (r.trigger ? kTrigger : kCollision)[int(r.phase)];
}

ContactEvents::ContactEvents() {
  records_.reserve(256);
  begun_.reserve(64);
  receivers_.reserve(64);
}

// Layers outside 0 to 31 are never ignored, which also keeps the index and the shift in range.
// With ignore[2] == 0b1000, Ignored(2, 3) is true and Ignored(2, 4) is false.
bool ContactEvents::Ignored(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (ignore[a] >> b) & 1u;
}

// Replaces Box2D's default filter, so the fixtures' category, mask and group data play no part. A
// fixture without a collider collides with nothing.
bool ContactEvents::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  Collider2D* ca = ColliderOf(a);
  Collider2D* cb = ColliderOf(b);
  return ca && cb && !Ignored(ca->layer_, cb->layer_);
}

void ContactEvents::BeginContact(b2Contact* contact) {
  Add(contact, Phase::Enter);
  // Remembered so that CollectStays does not report a Stay for the same contact in the step that
  // already reported its Enter.
  begun_.push_back(contact);
}

void ContactEvents::EndContact(b2Contact* contact) { Add(contact, Phase::Exit); }

void ContactEvents::Add(b2Contact* contact, Phase phase) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* ca = ColliderOf(fa);
  Collider2D* cb = ColliderOf(fb);
  if (!ca || !cb) return;
  // Zeroed first: exits and triggers skip the manifold below and are delivered with a count of 0.
  Record r{};
  r.phase = phase;
  // One sensor is enough to make the pair a trigger for both sides.
  r.trigger = fa->IsSensor() || fb->IsSensor();
  r.collider[0] = ca->id();
  r.collider[1] = cb->id();
  r.body[0] = BodyIdOf(fa);
  r.body[1] = BodyIdOf(fb);
  // Taken when the record is made. For velocities (2, 0) and (-1, 0) it holds (-3, 0); side 0 is
  // later told (-3, 0) and side 1 (3, 0).
  r.velocity_of_1 = FromB2(fb->GetBody()->GetLinearVelocity() - fa->GetBody()->GetLinearVelocity());
  if (phase != Phase::Exit && !r.trigger) {
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    r.count = std::min<int>(contact->GetManifold()->pointCount, Collision2D::kMaxContacts);
    r.normal = FromB2(manifold.normal);
    for (int i = 0; i < r.count; ++i) {
      r.points[i] = FromB2(manifold.points[i]);
      r.separations[i] = manifold.separations[i];
    }
  }
  records_.push_back(r);
}

void ContactEvents::CollectStays(b2World& world) {
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching()) continue;
    // A pair at rest stops producing stays once both bodies sleep; one awake body keeps them
    // coming.
    if (!c->GetFixtureA()->GetBody()->IsAwake() && !c->GetFixtureB()->GetBody()->IsAwake())
      continue;
    if (std::find(begun_.begin(), begun_.end(), c) != begun_.end()) continue;
    Add(c, Phase::Stay);
  }
}

void ContactEvents::Dispatch() {
  // By index and by copy: callbacks may destroy colliders, which adds exits to this list.
  for (size_t i = 0; i < records_.size(); ++i) {
    Record r = records_[i];
    Deliver(r, 0);
    Deliver(r, 1);
  }
  records_.clear();
}

void ContactEvents::Clear() {
  records_.clear();
  begun_.clear();
  receivers_.clear();
}

void ContactEvents::Deliver(const Record& r, int side) {
  auto* self = Live<Collider2D>(r.collider[side]);
  // Both colliders must still resolve, otherwise neither side hears of the contact, exits
  // included.
  if (!self || !Live<Collider2D>(r.collider[1 - side])) return;
  // The collider's object hears it, and the body's object too when that is another one.
  ObjectId object = self->gameObject()->id();
  auto* body = Live<Rigidbody2D>(r.body[side]);
  ObjectId body_object = body ? body->gameObject()->id() : ObjectId{};
  DeliverToObject(object, r, side);
  // An index of 0 means no body object. A collider on a child of the body's object is reported to
  // both objects; when collider and body share one object, it is told once.
  if (body_object.index && !(body_object == object)) DeliverToObject(body_object, r, side);
}

void ContactEvents::DeliverToObject(ObjectId object_id, const Record& r, int side) {
  auto* object = Live<GameObject>(object_id);
  const uint8_t wanted = CallbackOf(r);
  if (!object || !(object->contactCallbacks() & wanted) || object->destroyed() ||
      !object->activeInHierarchy())
    return;
  // The ids are gathered before any callback runs, since a callback may change the component list
  // being walked. This call owns the range from first to last and cuts it off at the end, which
  // keeps the vector's storage for the next delivery.
  size_t first = receivers_.size();
  for (auto& component : object->components())
    if (component->contactCallbacks() & wanted) receivers_.push_back(component->id());
  size_t last = receivers_.size();
  for (size_t i = first; i < last; ++i) {
    // Resolved and checked again for each receiver: an earlier callback may have destroyed or
    // disabled this one.
    auto* component = Live<Component>(receivers_[i]);
    if (!component || component->destroyed() || !component->isActiveAndEnabled()) continue;
    // Earlier callbacks may have destroyed either side.
    object = Live<GameObject>(object_id);
    auto* self = Live<Collider2D>(r.collider[side]);
    auto* other = Live<Collider2D>(r.collider[1 - side]);
    // Leaves the loop instead of returning, so that receivers_ is still cut back below.
    if (!object || object->destroyed() || !self || !other) break;
    if (r.trigger) {
      switch (r.phase) {
        case Phase::Enter:
          World::Guard("OnTriggerEnter2D", [&] { component->OnTriggerEnter2D(*other); });
          break;
        case Phase::Stay:
          World::Guard("OnTriggerStay2D", [&] { component->OnTriggerStay2D(*other); });
          break;
        case Phase::Exit:
          World::Guard("OnTriggerExit2D", [&] { component->OnTriggerExit2D(*other); });
          break;
      }
      continue;
    }
    Collision2D collision;
    // Seen from the receiver: collider and rigidbody are the other party's, otherCollider and
    // otherRigidbody its own.
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = Live<Rigidbody2D>(r.body[1 - side]);
    collision.otherRigidbody = Live<Rigidbody2D>(r.body[side]);
    collision.gameObject = other->gameObject();
    collision.relativeVelocity = side == 0 ? r.velocity_of_1 : -r.velocity_of_1;
    collision.contactCount = r.count;
    // Box2D's normal points from side 0 to side 1; each side is told the one towards itself.
    Vec2 normal = side == 0 ? -r.normal : r.normal;
    for (int k = 0; k < r.count; ++k)
      collision.contacts[k] = {r.points[k], normal, r.separations[k]};
    switch (r.phase) {
      case Phase::Enter:
        World::Guard("OnCollisionEnter2D", [&] { component->OnCollisionEnter2D(collision); });
        break;
      case Phase::Stay:
        World::Guard("OnCollisionStay2D", [&] { component->OnCollisionStay2D(collision); });
        break;
      case Phase::Exit:
        World::Guard("OnCollisionExit2D", [&] { component->OnCollisionExit2D(collision); });
        break;
    }
  }
  receivers_.resize(first);
}

}  // namespace eng::physics_internal
