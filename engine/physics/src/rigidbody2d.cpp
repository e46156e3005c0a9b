/*
 * Keeps a Box2D body in step with a component's settings and its transform. Setters store each
 * value in a field and pass it on if there is a body, so they work before one exists and
 * EnsureBody can build it from the fields. PushTransform belongs before a simulation step and
 * carries transform changes and requested moves into the body; PullTransform belongs after it and
 * carries the result back. The synced_ fields remember the transform and the written_ fields the
 * body, so neither direction mistakes the other's write for a new change. Angles are degrees here
 * and radians in Box2D.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "physics_math.h"
#include "physics_world.h"

namespace eng {
using namespace physics_internal;

namespace {

b2BodyType ToB2(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

// Callers test this after their own check and return only when it is true; on false they would go
// on and take the value.
bool Refused(const Rigidbody2D& body, const char* what,
             const char* why = "that is not a finite number") {
  return Refuse(body, "Rigidbody2D", what, why);
}

}  // namespace

Rigidbody2D::Rigidbody2D() { PhysicsWorld::Get().Add(this); }

Rigidbody2D::~Rigidbody2D() {
  // The body's user data points at this object, so the body must not outlive it.
  DestroyBody();
  PhysicsWorld::Get().Remove(this);
}

void Rigidbody2D::OnEnable() {
  active_ = true;
  EnsureBody();
  // OnDisable keeps the body and only switches it off, so EnsureBody may return an old, disabled
  // one that still has to be switched on.
  UpdateBodyEnabled();
}

void Rigidbody2D::OnDisable() {
  active_ = false;
  UpdateBodyEnabled();
}

b2Body* Rigidbody2D::EnsureBody() {
  if (body_) return body_;
  b2World& world = PhysicsWorld::Get().Start();
  const Transform& t = transform();
  Vec2 p = t.position().xy();
  float r = t.rotation();
  b2BodyDef def;
  def.type = ToB2(type_);
  // Out of range, the body stays at the definition's default, the origin. written_position_ then
  // records the origin, not p, so PullTransform sees no movement and leaves the transform where it
  // is.
  if (InRange(p)) def.position = physics_internal::ToB2(p);
  def.angle = r * mathf::kDeg2Rad;
  def.linearVelocity = physics_internal::ToB2(velocity_);
  def.angularVelocity = angular_velocity_ * mathf::kDeg2Rad;
  def.linearDamping = drag_;
  def.angularDamping = angular_drag_;
  def.gravityScale = gravity_scale_;
  def.bullet = detection_ == CollisionDetectionMode2D::Continuous;
  def.fixedRotation = constraints_ == RigidbodyConstraints2D::FreezeRotation;
  def.enabled = active_ && simulated_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world.CreateBody(&def);
  seen_changes_ = t.changeCount();  // position() above read the world matrix
  synced_position_ = p;
  synced_rotation_ = r;
  written_position_ = FromB2(def.position);
  written_angle_ = def.angle;
  ApplyMass();
  return body_;
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  // Colliders riding on this body lose their shapes with it and look for a new holder.
  for (Collider2D* collider : PhysicsWorld::Get().colliders()) {
    if (collider->attached_ != this) continue;
    // Both steps come before the world destroys the body, because Box2D frees a body's fixtures
    // with it and pointers to them would dangle.
    collider->attached_ = nullptr;
    collider->DestroyFixtures();
  }
  PhysicsWorld::Get().world()->DestroyBody(body_);
  body_ = nullptr;
}

void Rigidbody2D::UpdateBodyEnabled() {
  bool on = active_ && simulated_;
  if (body_ && body_->IsEnabled() != on) body_->SetEnabled(on);
}

// Sets the wanted mass while keeping the way the shapes spread it. ResetMassData computes mass and
// inertia from the shapes, then the inertia is scaled by the same ratio as the mass: shapes
// weighing 4 with inertia 2 and a mass_ of 10 give a factor of 2.5 and inertia 5. Without any
// shape mass the inertia becomes 0, which avoids dividing by zero.
void Rigidbody2D::ApplyMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  b2MassData data;
  body_->GetMassData(&data);
  data.I *= data.mass > 0 ? mass_ / data.mass : 0.f;
  data.mass = mass_;
  body_->SetMassData(&data);
}

void Rigidbody2D::set_bodyType(RigidbodyType2D type) {
  if (type == type_) return;
  type_ = type;
  if (!body_) return;
  body_->SetType(ToB2(type));
  // SetType makes Box2D recompute the mass from the shapes, which would lose mass_.
  ApplyMass();
}

void Rigidbody2D::set_isKinematic(bool kinematic) {
  set_bodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vec2 Rigidbody2D::velocity() const {
  // The simulation changes the body's velocity but not velocity_, which holds the last value set
  // and serves only while there is no body.
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::set_velocity(Vec2 v) {
  if (!Finite(v) && Refused(*this, "velocity")) return;
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(physics_internal::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * mathf::kRad2Deg : angular_velocity_;
}

void Rigidbody2D::set_angularVelocity(float degrees_per_second) {
  if (!Finite(degrees_per_second) && Refused(*this, "angular velocity")) return;
  angular_velocity_ = degrees_per_second;
  if (body_) body_->SetAngularVelocity(degrees_per_second * mathf::kDeg2Rad);
}

void Rigidbody2D::set_mass(float kilograms) {
  // Written as a negated "good" test, so that NaN is refused along with zero and negative values.
  if (!(Finite(kilograms) && kilograms > 0) &&
      Refused(*this, "mass", "that is not a positive finite number"))
    return;
  mass_ = kilograms;
  ApplyMass();
}

void Rigidbody2D::set_gravityScale(float scale) {
  if (!Finite(scale) && Refused(*this, "gravity scale")) return;
  gravity_scale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::set_drag(float per_second) {
  if (!(Finite(per_second) && per_second >= 0) &&
      Refused(*this, "drag", "that is negative or not a finite number"))
    return;
  drag_ = per_second;
  if (body_) body_->SetLinearDamping(per_second);
}

void Rigidbody2D::set_angularDrag(float per_second) {
  if (!(Finite(per_second) && per_second >= 0) &&
      Refused(*this, "angular drag", "that is negative or not a finite number"))
    return;
  angular_drag_ = per_second;
  if (body_) body_->SetAngularDamping(per_second);
}

void Rigidbody2D::set_collisionDetectionMode(CollisionDetectionMode2D mode) {
  detection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::set_simulated(bool simulated) {
  simulated_ = simulated;
  UpdateBodyEnabled();
}

void Rigidbody2D::set_constraints(RigidbodyConstraints2D constraints) {
  constraints_ = constraints;
  if (!body_) return;
  body_->SetFixedRotation(constraints == RigidbodyConstraints2D::FreezeRotation);
  ApplyMass();  // Box2D recomputed it from the shapes
}

Vec2 Rigidbody2D::position() const {
  // With a body this is the simulated position, which follows a transform change only after the
  // next PushTransform.
  return body_ ? FromB2(body_->GetPosition()) : transform().position().xy();
}

float Rigidbody2D::rotation() const {
  return body_ ? body_->GetAngle() * mathf::kRad2Deg : transform().rotation();
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
  if (!Finite(force) && Refused(*this, "force")) return;
  // A force is not kept for later: without an enabled body it is dropped.
  if (!body_ || !body_->IsEnabled()) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyLinearImpulseToCenter(physics_internal::ToB2(force), true);
  else
    body_->ApplyForceToCenter(physics_internal::ToB2(force), true);
}

// The torque goes to Box2D unconverted, unlike angular velocity, which is in degrees here.
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!Finite(torque) && Refused(*this, "torque")) return;
  if (!body_ || !body_->IsEnabled()) return;
  if (mode == ForceMode2D::Impulse)
    body_->ApplyAngularImpulse(torque, true);
  else
    body_->ApplyTorque(torque, true);
}

// Only records the target; PushTransform carries it out. A second call before then replaces the
// first, and the request waits as long as there is no enabled body.
void Rigidbody2D::MovePosition(Vec2 position) {
  if (!InRange(position) &&
      Refused(*this, "position", "that is not a finite number within the world's range"))
    return;
  move_position_ = true;
  move_target_ = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!Finite(degrees) && Refused(*this, "rotation")) return;
  move_rotation_ = true;
  move_target_rotation_ = degrees;
}

bool Rigidbody2D::IsAwake() const { return body_ && body_->IsEnabled() && body_->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (body_) body_->SetAwake(false);
}

void Rigidbody2D::PushTransform(float step_seconds) {
  if (!body_ || !body_->IsEnabled()) return;
  const Transform& t = transform();
  // The counter is a cheap first filter. It can also rise when position and rotation end up the
  // same, so the values are compared below before the body is touched.
  if (const uint64_t changes = t.changeCount(); changes != seen_changes_) {
    seen_changes_ = changes;
    Vec2 p = t.position().xy();  // reads the world matrix, so later moves count anew
    float r = t.rotation();
    if (p.x != synced_position_.x || p.y != synced_position_.y || r != synced_rotation_) {
      // Stored even if the position is then refused, so the same bad position is reported once and
      // not at every step.
      synced_position_ = p;
      synced_rotation_ = r;
      if (InRange(p)) {
        body_->SetTransform(physics_internal::ToB2(p), r * mathf::kDeg2Rad);
        written_position_ = p;
        // Read back from the body because PullTransform compares for exact equality.
        written_angle_ = body_->GetAngle();
        if (type_ == RigidbodyType2D::Dynamic) body_->SetAwake(true);
      } else {
        Refused(*this, "position", "beyond the world's range");
      }
    }
  }
  // With no time to step, transform changes have still been copied, but a requested move stays
  // pending, since the sweep divides by the step.
  if (step_seconds <= 0 || !(move_position_ || move_rotation_)) return;
  Vec2 sweep = move_position_ ? move_target_ - FromB2(body_->GetPosition()) : Vec2{};
  // Box2D moves a body at most 2 m a step: a longer move is a jump.
  if (type_ == RigidbodyType2D::Kinematic && sweep.SqrLength() < 0.8f * b2_maxTranslationSquared) {
    // Sweeping there by velocity lets the body push what is in its way.
    saved_velocity_ = FromB2(body_->GetLinearVelocity());
    saved_angular_velocity_ = body_->GetAngularVelocity();
    // The sweep velocity is meant for one step only; PullTransform puts the saved one back, or the
    // body would keep drifting past its target.
    restore_velocity_ = true;
    // A target 0.5 m away with a step of 0.02 s gives 25 m/s, which ends on the target after that
    // step.
    if (move_position_) body_->SetLinearVelocity(physics_internal::ToB2(sweep / step_seconds));
    if (move_rotation_)
      body_->SetAngularVelocity((move_target_rotation_ * mathf::kDeg2Rad - body_->GetAngle()) /
                                step_seconds);
  } else {
    b2Vec2 p2 = move_position_ ? physics_internal::ToB2(move_target_) : body_->GetPosition();
    float angle = move_rotation_ ? move_target_rotation_ * mathf::kDeg2Rad : body_->GetAngle();
    body_->SetTransform(p2, angle);
    if (type_ == RigidbodyType2D::Dynamic) body_->SetAwake(true);
  }
  move_position_ = move_rotation_ = false;
}

void Rigidbody2D::PullTransform() {
  if (!body_) return;
  if (restore_velocity_) {
    restore_velocity_ = false;
    body_->SetLinearVelocity(physics_internal::ToB2(saved_velocity_));
    body_->SetAngularVelocity(saved_angular_velocity_);
  }
  b2Vec2 p = body_->GetPosition();
  float angle = body_->GetAngle();
  // A body that did not move leaves the transform untouched, so resting bodies cause no transform
  // changes.
  if (p.x == written_position_.x && p.y == written_position_.y && angle == written_angle_) return;
  written_position_ = FromB2(p);
  written_angle_ = angle;
  Transform& t = transform();
  t.SetPositionAndRotation({p.x, p.y, t.position().z}, angle * mathf::kRad2Deg);
  // Read back from the transform and not taken from p, since the conversion may round; otherwise
  // the next PushTransform could take the difference for a move made from outside. The counter is
  // read last so that it covers this write.
  synced_position_ = t.position().xy();
  synced_rotation_ = t.rotation();
  seen_changes_ = t.changeCount();
}

}  // namespace eng
