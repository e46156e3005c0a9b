// What a 2D contact callback is told: the two colliders and bodies, the touching points and the
// relative velocity. Valid only during the callback.
#pragma once

#include "engine/core/math.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
  Vec2 point;            // world units
  Vec2 normal;           // unit, from the other collider towards this one
  float separation = 0;  // metres; negative while overlapping
};

class Collision2D {
 public:
  static constexpr int kMaxContacts = 2;

  Collider2D* collider = nullptr;         // the other object's collider
  Collider2D* otherCollider = nullptr;    // this object's own collider
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body; null for a static collider
  Rigidbody2D* otherRigidbody = nullptr;  // this collider's body; null for a static collider
  GameObject* gameObject = nullptr;       // the other collider's object
  Vec2 relativeVelocity;                  // the other body's velocity minus this one's, m/s
  int contactCount = 0;                   // 0 on exit
  ContactPoint2D contacts[kMaxContacts];

  const ContactPoint2D& GetContact(int index) const { return contacts[index]; }
};

}  // namespace eng
