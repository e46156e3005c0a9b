/*
 * Builds tweens and punches of a transform's position, scale and rotation. Vector and OneAxis are
 * templates over the property, so the public functions for position and scale only choose a
 * property and an axis; rotations and punches pass their own getter and setter. The target is the
 * transform's game object, not the transform, so tweens are found and killed through that object.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"

namespace eng::Tweens {
namespace {

// The setters capture only the transform, so they fit std::function's own storage and
// making a tween allocates nothing.
enum Place { kPosition, kLocalPosition, kScale };

// The property is chosen at compile time, so the lambdas need no stored tag and capture one
// pointer. A new Place value needs a branch here and in Write.
template <Place P>
Vec3 Read(const Transform* t) {
  if constexpr (P == kPosition) return t->position();
  if constexpr (P == kLocalPosition) return t->localPosition();
  if constexpr (P == kScale) return t->localScale();
}

template <Place P>
void Write(Transform* t, Vec3 v) {
  if constexpr (P == kPosition) t->SetPosition(v);
  if constexpr (P == kLocalPosition) t->SetLocalPosition(v);
  if constexpr (P == kScale) t->SetLocalScale(v);
}

// Returns a reference into the caller's vector, so OneAxis can both read and assign through it.
template <int Axis>
float& Channel(Vec3& v) {
  return Axis == 0 ? v.x : Axis == 1 ? v.y : v.z;
}

template <Place P>
Tween Vector(Transform& t, Vec3 to, float seconds) {
  Transform* p = &t;
  return To<Vec3>([p] { return Read<P>(p); }, [p](Vec3 v) { Write<P>(p, v); }, to, seconds)
      .SetTarget(p->gameObject());
}

// Each step reads the whole vector again and replaces one axis. With the position at (1, 2, 3), a
// linear MoveX to 5 writes x = 3 halfway and leaves y and z as they are then, so MoveX and MoveY
// can run together on one transform.
template <Place P, int Axis>
Tween OneAxis(Transform& t, float to, float seconds) {
  Transform* p = &t;
  return To<float>(
             [p] {
               Vec3 v = Read<P>(p);
               return Channel<Axis>(v);
             },
             [p](float f) {
               Vec3 v = Read<P>(p);
               Channel<Axis>(v) = f;
               Write<P>(p, v);
             },
             to, seconds)
      .SetTarget(p->gameObject());
}

}  // namespace

// Unlike the single-axis versions, this writes all three axes on each step and so overrides other
// changes to the position while it runs.
Tween Move(Transform& t, Vec3 to, float seconds) { return Vector<kPosition>(t, to, seconds); }
Tween MoveX(Transform& t, float to, float s) { return OneAxis<kPosition, 0>(t, to, s); }
Tween MoveY(Transform& t, float to, float s) { return OneAxis<kPosition, 1>(t, to, s); }
Tween MoveZ(Transform& t, float to, float s) { return OneAxis<kPosition, 2>(t, to, s); }

Tween LocalMove(Transform& t, Vec3 to, float seconds) {
  return Vector<kLocalPosition>(t, to, seconds);
}
Tween LocalMoveX(Transform& t, float to, float s) { return OneAxis<kLocalPosition, 0>(t, to, s); }
Tween LocalMoveY(Transform& t, float to, float s) { return OneAxis<kLocalPosition, 1>(t, to, s); }
Tween LocalMoveZ(Transform& t, float to, float s) { return OneAxis<kLocalPosition, 2>(t, to, s); }

Tween Scale(Transform& t, Vec3 to, float seconds) { return Vector<kScale>(t, to, seconds); }
Tween Scale(Transform& t, float uniform, float seconds) {
  return Vector<kScale>(t, {uniform, uniform, uniform}, seconds);
}
Tween ScaleX(Transform& t, float to, float s) { return OneAxis<kScale, 0>(t, to, s); }
Tween ScaleY(Transform& t, float to, float s) { return OneAxis<kScale, 1>(t, to, s); }
Tween ScaleZ(Transform& t, float to, float s) { return OneAxis<kScale, 2>(t, to, s); }

// The angle is tweened as a plain number, with no search for the shorter way round: from a reading
// of 350 to 10 it turns back through 340 degrees.
Tween Rotate(Transform& t, float degrees, float seconds) {
  Transform* p = &t;
  return To<float>([p] { return p->rotation(); }, [p](float a) { p->SetRotation(a); }, degrees,
                   seconds)
      .SetTarget(p->gameObject());
}

Tween LocalRotate(Transform& t, float degrees, float seconds) {
  Transform* p = &t;
  return To<float>([p] { return p->localRotation(); }, [p](float a) { p->SetLocalRotation(a); },
                   degrees, seconds)
      .SetTarget(p->gameObject());
}

// Each step writes the value held at the start plus the punch times its curve, so the local
// position ends where it began, and changes made to it by other code meanwhile are overwritten.
Tween PunchPosition(Transform& t, Vec3 punch, float seconds, float vibrato, float elasticity) {
  Transform* p = &t;
  return Punch<Vec3>([p] { return p->localPosition(); }, [p](Vec3 v) { p->SetLocalPosition(v); },
                     punch, seconds, vibrato, elasticity)
      .SetTarget(p->gameObject());
}

Tween PunchScale(Transform& t, Vec3 punch, float seconds, float vibrato, float elasticity) {
  Transform* p = &t;
  return Punch<Vec3>([p] { return p->localScale(); }, [p](Vec3 v) { p->SetLocalScale(v); }, punch,
                     seconds, vibrato, elasticity)
      .SetTarget(p->gameObject());
}

// Punches the local angle, so a turning parent still carries the object along.
Tween PunchRotation(Transform& t, float degrees, float seconds, float vibrato, float elasticity) {
  Transform* p = &t;
  return Punch<float>([p] { return p->localRotation(); }, [p](float a) { p->SetLocalRotation(a); },
                      degrees, seconds, vibrato, elasticity)
      .SetTarget(p->gameObject());
}

}  // namespace eng::Tweens
