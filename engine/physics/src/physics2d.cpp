/*
 * Answers point, circle and ray queries against the Box2D world and holds the global physics
 * settings. A query first syncs transforms and shapes into Box2D, then lets a callback struct
 * collect each matching collider once, and finally sorts the results nearest first and topmost
 * first among equals. The single-result forms run the full query into a kept buffer and return its
 * front. Sorting uses shared scratch vectors, so a result list must not itself be one of them.
 */
#include "engine/physics/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "physics_math.h"
#include "physics_world.h"

namespace eng {
using physics_internal::FromB2;
using physics_internal::InRange;
using physics_internal::PhysicsWorld;
using physics_internal::ToB2;

Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// The range check comes before the shift, which would be undefined for a layer of 32 or more. Mask
// 0b100 accepts layer 2 only.
bool InMask(const Collider2D& collider, LayerMask mask) {
  int layer = collider.gameObject()->layer();
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// Without a draw order provider, depth decides and smaller z is on top: z = -1 gives 1, which
// beats the -2 of z = 2.
DrawOrderKey KeyOf(const Collider2D& collider) {
  const PhysicsWorld& world = PhysicsWorld::Get();
  if (world.draw_order) return world.draw_order(*collider.gameObject());
  return {0, -collider.transform().position().z};
}

// Topmost first: higher key, then the later collider.
bool DrawnAbove(const DrawOrderKey& ka, const Collider2D& a, const DrawOrderKey& kb,
                const Collider2D& b) {
  if (ka != kb) return ka > kb;
  return a.serial() > b.serial();
}

// Holds the key of one item so that it is worked out once per sort and not in every comparison;
// index leads back to the item.
struct Ranked {
  DrawOrderKey key;
  float fraction;
  size_t index;
};

// Buffers reused between queries, so that a steady frame's queries allocate nothing here.
template <class T>
struct Buffer {
  std::vector<T> items;
};

// There is one buffer per element type, so a second user of the same type would overwrite the
// first one's contents.
template <class T>
std::vector<T>& Scratch() {
  return ProcessState::Get<Buffer<T>>().items;
}

// The answers of the queries that return one hit, each kept apart from the scratch buffers.
struct SingleAnswers {
  std::vector<Collider2D*> overlap, inside;
  std::vector<RaycastHit2D> raycast;
};

SingleAnswers& Answers() { return ProcessState::Get<SingleAnswers>(); }

Collider2D* ColliderOfItem(Collider2D* c) { return c; }
Collider2D* ColliderOfItem(const RaycastHit2D& h) { return h.collider; }
// Overlaps have no distance, so they all tie at 0 and draw order alone sorts them.
float FractionOf(Collider2D*) { return 0; }
float FractionOf(const RaycastHit2D& h) { return h.fraction; }

// Sorts colliders or hits nearest first, then topmost first.
template <class T>
void SortTopmostFirst(std::vector<T>& items) {
  if (items.size() < 2) return;
  auto& ranked = Scratch<Ranked>();
  ranked.clear();
  for (size_t i = 0; i < items.size(); ++i)
    ranked.push_back({KeyOf(*ColliderOfItem(items[i])), FractionOf(items[i]), i});
  std::sort(ranked.begin(), ranked.end(), [&](const Ranked& x, const Ranked& y) {
    // Distance comes first; draw order only settles equal fractions, as for several hits at the
    // ray's origin.
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    return DrawnAbove(x.key, *ColliderOfItem(items[x.index]), y.key,
                      *ColliderOfItem(items[y.index]));
  });
  auto& copy = Scratch<T>();
  copy.assign(items.begin(), items.end());
  // Ranked indices 2, 0, 1 make the new order copy[2], copy[0], copy[1]. The copy is needed
  // because writing in place would overwrite items still to be read.
  for (size_t i = 0; i < ranked.size(); ++i) items[i] = copy[ranked[i].index];
}

template <class T>
bool Contains(const std::vector<T>& v, const T& x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// Syncing before the query lets it see transforms and shapes changed since the last step. No step
// time is passed, so pending moves are not started.
b2World& SyncedWorld() {
  b2World& world = PhysicsWorld::Get().Start();
  PhysicsWorld::Get().Sync();
  return world;
}

// Box2D offers fixtures whose bounding boxes meet the query box, so the exact TestPoint still has
// to decide. A collider may own several fixtures, hence the duplicate check. Returning true
// continues the search.
struct PointQuery final : b2QueryCallback {
  b2Vec2 point;
  LayerMask mask;
  std::vector<Collider2D*>* out;
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = ColliderOf(fixture);
    if (c && InMask(*c, mask) && fixture->TestPoint(point) && !Contains(*out, c)) out->push_back(c);
    return true;
  }
};

struct CircleQuery final : b2QueryCallback {
  b2CircleShape circle;
  LayerMask mask;
  std::vector<Collider2D*>* out;
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = ColliderOf(fixture);
    if (!c || !InMask(*c, mask) || Contains(*out, c)) return true;
    // The circle's centre is already in world coordinates, so it needs no transform of its own.
    b2Transform identity;
    identity.SetIdentity();
    if (b2TestOverlap(&circle, 0, fixture->GetShape(), 0, identity,
                      fixture->GetBody()->GetTransform()))
      out->push_back(c);
    return true;
  }
};

// Box2D reports hits in no fixed order, and the return value steers the cast: -1 skips the
// fixture, 1 continues without shortening the ray.
struct RayQuery final : b2RayCastCallback {
  LayerMask mask;
  float length;
  std::vector<RaycastHit2D>* out;
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                      float fraction) override {
    Collider2D* c = ColliderOf(fixture);
    if (!c || !InMask(*c, mask)) return -1;  // not this one; go on
    // A collider of several pieces counts once, at its nearest piece.
    for (RaycastHit2D& hit : *out)
      if (hit.collider == c) {
        // Pieces hit at 0.6 and then 0.4 leave one entry at 0.4, with that piece's point and
        // normal.
        if (fraction < hit.fraction) hit = Hit(c, point, normal, fraction);
        return 1;
      }
    out->push_back(Hit(c, point, normal, fraction));
    return 1;  // keep going: every hit is wanted
  }
  RaycastHit2D Hit(Collider2D* c, b2Vec2 point, b2Vec2 normal, float fraction) const {
    // The fraction is of the clamped ray length: 0.25 along a ray of length 8 is a distance of 2.
    return {c, c->attachedRigidbody(), FromB2(point), FromB2(normal), fraction * length, fraction};
  }
};

}  // namespace

namespace Physics2D {

void Init() { PhysicsWorld::Get().Start(); }

Vec2 gravity() { return PhysicsWorld::Get().gravity; }

// The value is stored even when no world exists yet, since Start reads it on creation; a running
// world is updated at once.
void SetGravity(Vec2 g) {
  if (!physics_internal::Finite(g)) {
    log::Error("Physics2D refused a gravity that is not a finite number");
    return;
  }
  PhysicsWorld& world = PhysicsWorld::Get();
  world.gravity = g;
  if (world.world()) world.world()->SetGravity(ToB2(g));
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) {
    log::Error("Physics2D::IgnoreLayerCollision: layers are 0 to 31, not " + std::to_string(a) +
               " and " + std::to_string(b));
    return;
  }
  auto& matrix = PhysicsWorld::Get().events().ignore;
  // The early return makes the flips below correct, as they toggle bits known to differ, and
  // spares a needless refilter.
  if (GetIgnoreLayerCollision(a, b) == ignore) return;
  matrix[a] ^= 1u << b;
  // Keeps the matrix symmetric: layers 2 and 5 flip bit 5 of row 2 and bit 2 of row 5. For a == b
  // a second flip would undo the first.
  if (a != b) matrix[b] ^= 1u << a;
  PhysicsWorld::Get().RefilterAll();
}

bool GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().events().Ignored(a, b); }

// An empty provider brings back the depth order in KeyOf.
void SetDrawOrder(DrawOrderProvider provider) {
  PhysicsWorld::Get().draw_order = std::move(provider);
}

void Simulate(float seconds) { PhysicsWorld::Get().Simulate(seconds); }

// Old results are cleared even when the point is refused, so the list always matches the returned
// count.
int OverlapPointAll(Vec2 point, std::vector<Collider2D*>& results, LayerMask mask) {
  results.clear();
  if (!InRange(point)) return 0;
  PointQuery query;
  query.point = ToB2(point);
  query.mask = mask;
  query.out = &results;
  b2AABB box;
  // The small margin only widens the candidate search; TestPoint still uses the exact point.
  box.lowerBound = query.point - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = query.point + b2Vec2(b2_linearSlop, b2_linearSlop);
  SyncedWorld().QueryAABB(&query, box);
  SortTopmostFirst(results);
  return int(results.size());
}

std::vector<Collider2D*> OverlapPointAll(Vec2 point, LayerMask mask) {
  std::vector<Collider2D*> results;
  OverlapPointAll(point, results, mask);
  return results;
}

Collider2D* OverlapPoint(Vec2 point, LayerMask mask) {
  std::vector<Collider2D*>& results = Answers().overlap;
  return OverlapPointAll(point, results, mask) ? results.front() : nullptr;
}

std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask) {
  std::vector<Collider2D*> results;
  // A radius of 0 is allowed; a negative one would turn the box inside out.
  if (!InRange(center) || !InRange(radius) || radius < 0) return results;
  CircleQuery query;
  query.circle.m_p = ToB2(center);
  query.circle.m_radius = radius;
  query.mask = mask;
  query.out = &results;
  b2AABB box;
  box.lowerBound = query.circle.m_p - b2Vec2(radius, radius);
  box.upperBound = query.circle.m_p + b2Vec2(radius, radius);
  SyncedWorld().QueryAABB(&query, box);
  SortTopmostFirst(results);
  return results;
}

int RaycastAll(Vec2 origin, Vec2 direction, float distance, std::vector<RaycastHit2D>& results,
               LayerMask mask) {
  results.clear();
  // Distance may be infinite, since it is clamped next, but NaN would pass through std::min
  // unchanged.
  if (!InRange(origin) || !physics_internal::Finite(direction) || std::isnan(distance)) return 0;
  float length = std::min(distance, physics_internal::kMaxCoordinate);
  float norm = direction.Length();
  // A zero direction or a distance of 0 or less has no ray to cast. Each hit then gets the origin
  // as its point and 0 for distance and fraction.
  if (norm == 0 || length <= 0) {
    // A point query: what contains the origin.
    std::vector<Collider2D*>& inside = Answers().inside;
    OverlapPointAll(origin, inside, mask);
    for (Collider2D* c : inside) results.push_back({c, c->attachedRigidbody(), origin, {}, 0, 0});
    return int(results.size());
  }
  RayQuery query;
  query.mask = mask;
  query.length = length;
  query.out = &results;
  // Normalising makes the direction's own length irrelevant: (3, 4) with length 10 ends at origin
  // + (6, 8).
  Vec2 end = origin + direction / norm * length;
  SyncedWorld().RayCast(&query, ToB2(origin), ToB2(end));
  SortTopmostFirst(results);
  return int(results.size());
}

std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  std::vector<RaycastHit2D> results;
  RaycastAll(origin, direction, distance, results, mask);
  return results;
}

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  std::vector<RaycastHit2D>& results = Answers().raycast;
  return RaycastAll(origin, direction, distance, results, mask) ? results.front() : RaycastHit2D{};
}

}  // namespace Physics2D
}  // namespace eng
