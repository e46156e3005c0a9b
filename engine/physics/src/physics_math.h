// Conversions between engine and Box2D values, 2D affine helpers and the input checks every
// physics setter makes. Internal to the physics layer.
#pragma once

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace eng {
class Component;
}

namespace eng::physics_internal {

// Coordinates and sizes beyond this many metres would overflow Box2D's bounding boxes.
constexpr float kMaxCoordinate = 1e6f;

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

inline bool Finite(float v) { return std::isfinite(v); }
inline bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline bool InRange(float v) { return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate; }
inline bool InRange(Vec2 v) { return InRange(v.x) && InRange(v.y); }

// Logs that `component` refused a value; always returns true so callers can write
// `if (!ok && Refuse(...)) return;`.
bool Refuse(const Component& component, const char* kind, const char* what,
            const char* why = "that is not a finite number");

inline Vec2 Apply(const Transform::Matrix& m, Vec2 v) {
  return {m.a * v.x + m.c * v.y + m.tx, m.b * v.x + m.d * v.y + m.ty};
}

inline bool SameMatrix(const Transform::Matrix& x, const Transform::Matrix& y) {
  return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.tx == y.tx && x.ty == y.ty;
}

// The transform's own placement relative to its parent.
inline Transform::Matrix LocalMatrix(const Transform& t) {
  float r = t.localRotation() * mathf::kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  Vec3 s = t.localScale(), p = t.localPosition();
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y, 0};
}

}  // namespace eng::physics_internal
