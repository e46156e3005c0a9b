/*
 * Simulates particles in a pool whose first count_ entries are the live ones. LateUpdate runs one
 * Step a frame and Simulate runs several: each ages and moves the live particles, adds the births
 * due in that time, then refreshes the bounds. Births are placed at their moment within the step,
 * so their spacing does not depend on the frame rate. Pool size and quality budget both limit
 * them. Play, Stop, Pause and Clear can also reach the systems below this one in the transform
 * tree.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/quality_settings.h"

namespace eng {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kSimulateStep = 1.f / 30.f;
// Must stay above zero: the loop in Step uses up its time one cycle at a time, and a looping cycle
// of no length would never finish it.
constexpr float kShortestCycle = 0.01f;
constexpr float kLongestPrewarm = 30;
constexpr int kMostParticles = 100000;
// Births due within this fraction of a particle count as due: float frame times add up short.
constexpr float kCountSlack = 1e-4f;

Vec2 Direction(float degrees) {
  float r = degrees * mathf::kDeg2Rad;
  return {std::cos(r), std::sin(r)};
}

Vec2 ApplyLinear(const Transform::Matrix& m, Vec2 v) {
  return {m.a * v.x + m.c * v.y, m.b * v.x + m.d * v.y};
}

Vec2 ApplyPoint(const Transform::Matrix& m, Vec2 p) { return ApplyLinear(m, p) + Vec2{m.tx, m.ty}; }

}  // namespace

// Equal ends return the value without drawing a random number, so widening a range shifts the
// draws that follow.
float FloatRange::Pick() const { return min == max ? min : Random::Range(min, max); }

Color ColorRange::Pick() const { return a == b ? a : mathf::Lerp(a, b, Random::Value()); }

const Transform::Matrix& ParticleSystem::EmitterMatrix() const { return transform().worldMatrix(); }

ParticleSystemRenderer* ParticleSystem::renderer() {
  auto* r = gameObject()->GetComponent<ParticleSystemRenderer>();
  return r ? r : gameObject()->AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::Awake() { renderer(); }

// An earlier Play, Stop or Pause has set told_, and it wins over playOnAwake: a system stopped
// before its Start stays stopped.
void ParticleSystem::Start() {
  started_ = true;
  if (main.playOnAwake && !told_) PlaySelf();
}

// Does nothing until Start has run, which leaves the first automatic play to Start and its told_
// test.
void ParticleSystem::OnEnable() {
  if (started_ && main.playOnAwake) PlaySelf();
}

// A hidden system is put away: shown again, it starts afresh.
void ParticleSystem::OnDisable() {
  playing_ = paused_ = emitting_ = false;
  count_ = 0;
}

// Visits this system first, then the whole subtree depth first. Children without a particle system
// are still walked through, so systems further down are reached.
template <class F>
void ParticleSystem::ForTree(bool with_children, F&& f) {
  f(*this);
  if (!with_children) return;
  struct Walk {
    static void Children(Transform& t, F& f) {
      for (Transform* child : t.children()) {
        if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>()) f(*ps);
        Children(*child, f);
      }
    }
  };
  Walk::Children(transform(), f);
}

void ParticleSystem::Play(bool with_children) {
  ForTree(with_children, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
  told_ = true;
  paused_ = false;
  // A running system only loses its pause; time and particles stay. A system that has finished
  // emitting still counts as playing while particles live, so Play does not restart it until they
  // are gone.
  if (playing_) return;
  playing_ = emitting_ = true;
  time_ = 0;
  emit_accumulator_ = 0;
  const Transform::Matrix& m = EmitterMatrix();
  last_origin_ = {m.tx, m.ty};
  // Runs one cycle at once, held between 0.01 and 30 seconds. It comes last because Step relies on
  // the state set above.
  if (main.looping && main.prewarm)
    Simulate(std::clamp(main.duration, kShortestCycle, kLongestPrewarm));
}

void ParticleSystem::Stop(bool with_children, ParticleStopBehavior behavior) {
  ForTree(with_children, [behavior](ParticleSystem& ps) {
    ps.told_ = true;
    // Without the clear, living particles go on: LateUpdate keeps stepping while count_ is above
    // zero, and with playing_ false no new ones are born.
    ps.playing_ = ps.emitting_ = ps.paused_ = false;
    ps.time_ = 0;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps.count_ = 0;
  });
}

void ParticleSystem::Pause(bool with_children) {
  ForTree(with_children, [](ParticleSystem& ps) {
    ps.told_ = true;
    ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool with_children) {
  ForTree(with_children, [](ParticleSystem& ps) { ps.count_ = 0; });
}

// Works on a stopped system too. The pool must be sized first, since Capacity reads its size.
// Outside Step step_dt_ is 0, so the particles appear at the emitter's present place.
void ParticleSystem::Emit(int count) {
  EnsurePool();
  for (int i = 0, n = std::min(count, Capacity()); i < n; ++i) Spawn(0);
  RefreshBounds();
}

// Cuts the time into steps of at most 1/30 second: 0.05 runs as about 0.033 and 0.017. While
// paused each Step returns at once, so the loop ends with nothing moved.
void ParticleSystem::Simulate(float seconds) {
  while (seconds > 0) {
    float dt = std::min(kSimulateStep, seconds);
    Step(dt);
    seconds -= dt;
  }
}

void ParticleSystem::LateUpdate() {
  if (!playing_ && count_ == 0) return;
  float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (dt > 0) Step(dt);
}

void ParticleSystem::EnsurePool() {
  int capacity = std::clamp(main.maxParticles, 0, kMostParticles);
  if (int(pool_.size()) == capacity) return;
  pool_.resize(size_t(capacity));
  count_ = std::min(count_, capacity);
}

// Limits births, not the living: a pool of 1000 at a budget of 0.5 takes new particles up to 500,
// but a lowered budget leaves those already above that to age out.
int ParticleSystem::Capacity() const { return QualitySettings::Budgeted(int(pool_.size())); }

void ParticleSystem::Step(float dt) {
  if (paused_) return;
  EnsurePool();
  Age(dt);
  if (playing_ && emitting_) {
    step_dt_ = dt;
    float duration = std::max(main.duration, kShortestCycle);
    float remaining = dt;
    // Splits the step at cycle ends. With a duration of 1, time_ at 0.9 and dt 0.25, a looping
    // system emits over 0.1, passing 0.15 as the time still to come, then over 0.15 from time 0.
    while (remaining > 0) {
      bool reaches_end = remaining >= duration - time_;
      float window = reaches_end ? duration - time_ : remaining;
      remaining -= window;
      EmitOverWindow(time_, window, remaining);
      if (!reaches_end) {
        time_ += window;
        break;
      }
      if (!main.looping) {
        time_ = duration;
        emitting_ = false;
        break;
      }
      time_ = 0;
    }
    step_dt_ = 0;
  }
  if (playing_ && !emitting_ && count_ == 0) playing_ = false;
  // Saved after the births, so during the next step it still holds where the emitter was at the
  // end of this one.
  const Transform::Matrix& m = EmitterMatrix();
  last_origin_ = {m.tx, m.ty};
  RefreshBounds();
}

// Moves survivors down over the dead, keeping their order; kept never passes i, so no unread
// particle is overwritten. Position uses the speed from before the step plus half the gravity
// term, which is exact for constant gravity however the time is cut.
void ParticleSystem::Age(float dt) {
  Vec2 gravity{0, -kGravity * main.gravityModifier};
  int kept = 0;
  for (int i = 0; i < count_; ++i) {
    Particle& p = pool_[size_t(i)];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.position += p.velocity * dt + gravity * (0.5f * dt * dt);
    p.velocity += gravity * dt;
    p.rotation += p.rotationSpeed * dt;
    if (kept != i) pool_[size_t(kept)] = p;
    ++kept;
  }
  count_ = kept;
}

// Births in the cycle window [from, from + window); `after` is the rest of the step beyond
// it, so every particle comes out already as old as it would be at the step's end.
void ParticleSystem::EmitOverWindow(float from, float window, float after) {
  if (!emission.enabled) return;
  // A burst due at the window's start belongs to it and one due at its end does not, so
  // neighbouring windows do not both fire it.
  float to = from + window;
  for (const ParticleBurst& b : emission.bursts)
    if (b.time >= from && b.time < to)
      for (int i = 0, n = std::min(QualitySettings::Budgeted(b.count), Capacity()); i < n; ++i)
        Spawn(to - b.time + after);
  float rate = emission.rateOverTime;
  if (float budget = QualitySettings::particleBudget(); budget < 1) rate *= budget;
  if (rate <= 0 || window <= 0) return;
  // Births beyond the pool would be dropped: they are not counted out one by one.
  float due = std::min(emit_accumulator_ + rate * window, float(Capacity()) + 1);
  // With a rate of 10, 0.4 carried over and a window of 0.1, due is 1.4: one birth, 0.06 into the
  // window and so 0.04 old at its end, with 0.4 carried on.
  int births = int(std::floor(due + kCountSlack));
  for (int k = 1; k <= births; ++k) {
    float at = from + (float(k) - emit_accumulator_) / rate;
    Spawn(std::max(0.f, to - at) + after);
  }
  // The slack can count 0.99995 as a whole birth, which would leave a negative rest.
  emit_accumulator_ = std::max(0.f, due - float(births));
}

void ParticleSystem::Spawn(float pre_age) {
  // The draws come in one fixed order, whether or not the particle is kept.
  float lifetime = main.startLifetime.Pick();
  Vec2 local = shape.offset;
  float heading = shape.angle;
  switch (shape.type) {
    case ParticleShapeType::Point:
      break;
    case ParticleShapeType::Box:
      local += Vec2{Random::Range(-0.5f, 0.5f) * shape.boxSize.x,
                    Random::Range(-0.5f, 0.5f) * shape.boxSize.y};
      break;
    case ParticleShapeType::Circle: {
      float around = Random::Range(0.f, shape.arc);
      // The root spreads particles evenly over the disc: a draw of 0.25 gives half the radius,
      // which encloses a quarter of the area. Without it they would crowd the centre.
      float r = shape.fromEdge ? shape.radius : shape.radius * std::sqrt(Random::Value());
      local += Direction(around) * r;
      if (shape.radial) heading = around;
      break;
    }
  }
  // The spread is the full angle: 30 turns the heading by up to 15 degrees either way.
  if (shape.spread > 0) heading += Random::Range(-0.5f, 0.5f) * shape.spread;
  Vec2 velocity = Direction(heading) * main.startSpeed.Pick();
  float size = main.startSize.Pick();
  float rotation = main.startRotation.Pick();
  float rotation_speed = main.rotationSpeed.Pick();
  Color color = main.startColor.Pick();
  int frames = int(textureSheet.frames.size());
  float start_frame =
      textureSheet.randomStartFrame && frames > 1 ? float(Random::Range(0, frames)) : 0.f;

  // Keeps the index below within the pool, and turns away lifetimes of zero or less, so dividing
  // age by lifetime is defined for the particles kept.
  if (pre_age >= lifetime || count_ >= Capacity()) return;
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    const Transform::Matrix& m = EmitterMatrix();
    Vec2 origin{m.tx, m.ty};
    local = ApplyPoint(m, local);
    velocity = ApplyLinear(m, velocity);
    // One size has to stand for both axes, so it takes the root of the area scale: 2 by 8 gives 4.
    size *= std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    rotation += std::atan2(m.b, m.a) * mathf::kRad2Deg;
    // Born earlier in the step: where the emitter was then.
    if (step_dt_ > 0) local += (last_origin_ - origin) * mathf::Clamp01(pre_age / step_dt_);
  }
  Vec2 gravity{0, -kGravity * main.gravityModifier};
  Particle& p = pool_[size_t(count_++)];
  // The same motion formula as in Age, so a particle born late in code matches one that had been
  // moving since its birth time.
  p.position = local + velocity * pre_age + gravity * (0.5f * pre_age * pre_age);
  p.velocity = velocity + gravity * pre_age;
  p.age = pre_age;
  p.lifetime = lifetime;
  p.size = size;
  p.rotation = rotation + rotation_speed * pre_age;
  p.rotationSpeed = rotation_speed;
  p.color = color;
  p.startFrame = start_frame;
}

void ParticleSystem::RefreshBounds() {
  const Transform::Matrix& m = EmitterMatrix();
  if (count_ == 0) {
    bounds_ = {{m.tx, m.ty, m.tz}, {}};
    return;
  }
  bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  float reach = 0;
  if (auto* r = gameObject()->GetComponent<ParticleSystemRenderer>()) reach = r->SpriteReach(*this);
  // Local particles are drawn through the emitter's scale.
  if (local) reach *= std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  // Starts inside out, so the first particle sets both corners.
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[size_t(i)];
    Vec2 at = local ? ApplyPoint(m, p.position) : p.position;
    float half = reach * p.size * sizeOverLifetime.Evaluate(p.age / p.lifetime);
    lo = {std::min(lo.x, at.x - half), std::min(lo.y, at.y - half)};
    hi = {std::max(hi.x, at.x + half), std::max(hi.y, at.y + half)};
  }
  bounds_ = Bounds::FromMinMax({lo.x, lo.y, m.tz}, {hi.x, hi.y, m.tz});
}

}  // namespace eng
