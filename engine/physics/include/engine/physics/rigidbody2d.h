// A 2D rigid body: moves its object under gravity, forces and contacts, or carries it along a
// velocity (kinematic), or holds it still (static). The colliders on the object and its
// children move with it. World units are metres, angles degrees.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace eng {

namespace physics_internal {
class PhysicsWorld;
}
class Collider2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
// Continuous keeps a fast body from passing through other moving bodies within one step.
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class RigidbodyConstraints2D { None, FreezeRotation };

class Rigidbody2D final : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void set_bodyType(RigidbodyType2D type);
  bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
  // true makes the body kinematic, false dynamic.
  void set_isKinematic(bool kinematic);

  Vec2 velocity() const;  // m/s
  void set_velocity(Vec2 metres_per_second);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void set_angularVelocity(float degrees_per_second);
  float mass() const { return mass_; }  // kg, whatever the colliders' sizes
  void set_mass(float kilograms);       // > 0
  float gravityScale() const { return gravity_scale_; }
  void set_gravityScale(float scale);
  float drag() const { return drag_; }  // linear damping, 1/s
  void set_drag(float per_second);      // >= 0
  float angularDrag() const { return angular_drag_; }
  void set_angularDrag(float per_second);  // >= 0
  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void set_collisionDetectionMode(CollisionDetectionMode2D mode);
  // A body that is not simulated takes no part: no motion, contacts or queries.
  bool simulated() const { return simulated_; }
  void set_simulated(bool simulated);
  RigidbodyConstraints2D constraints() const { return constraints_; }
  void set_constraints(RigidbodyConstraints2D constraints);

  Vec2 position() const;   // world metres
  float rotation() const;  // world degrees

  // Force: newtons over the next step. Impulse: newton-seconds, at once. Only dynamic bodies react.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  // Newton-metres (Force) or newton-metre-seconds (Impulse), counter-clockwise.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Moves the body to `position` during the next step: a kinematic body sweeps there, pushing
  // dynamic bodies on its way; other bodies, and moves of 2 m or more, are placed there.
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_internal::PhysicsWorld;
  friend class Collider2D;

  b2Body* EnsureBody();
  void DestroyBody();
  // Drops the Box2D body without telling Box2D (its world is gone).
  void ForgetBody() { body_ = nullptr; }
  void UpdateBodyEnabled();
  // Box2D derives mass from the shapes; this keeps the set mass and scales the inertia to it.
  void ApplyMass();
  void PushTransform(float step_seconds);
  void PullTransform();

  b2Body* body_ = nullptr;
  bool active_ = false;  // between OnEnable and OnDisable
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  Vec2 velocity_;               // kept while there is no Box2D body
  float angular_velocity_ = 0;  // degrees per second, likewise
  float mass_ = 1;
  float gravity_scale_ = 1;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  bool simulated_ = true;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;

  // The transform's pose when Box2D and the transform last agreed, and the Box2D pose last
  // written to the transform: a difference in one is a move to copy to the other.
  Vec2 synced_position_;
  float synced_rotation_ = 0;
  Vec2 written_position_;
  float written_angle_ = 0;    // radians
  uint64_t seen_changes_ = 0;  // the transform's change count at synced_position_
  // A pending MovePosition / MoveRotation, and the kinematic velocity it replaced for one step.
  bool move_position_ = false, move_rotation_ = false;
  Vec2 move_target_;
  float move_target_rotation_ = 0;
  bool restore_velocity_ = false;
  Vec2 saved_velocity_;
  float saved_angular_velocity_ = 0;
};

}  // namespace eng
