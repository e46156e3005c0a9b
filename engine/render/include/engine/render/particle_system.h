// Particle systems: an emitter that spawns short-lived sprites at a rate and in bursts, from a
// point, a box or a circle, and moves, tints, sizes and animates them over their life. The
// particles live in a fixed pool of maxParticles, so a running system does not allocate. A
// ParticleSystemRenderer on the same object (added with the system) draws them, sorted with
// the sprites. Every random draw goes through eng::Random, so a seeded run repeats.
//
// Times are seconds, speeds world units a second, angles degrees counter-clockwise from +x.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/curves.h"
#include "engine/render/geometry.h"

namespace eng {

class ParticleSystemRenderer;
class Sprite;

// A value drawn uniformly between min and max at each particle's birth.
struct FloatRange {
  float min = 0, max = 0;
  constexpr FloatRange() = default;
  constexpr FloatRange(float value) : min(value), max(value) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick() const;
};

// A colour between a and b (one draw mixes all channels), at each particle's birth.
struct ColorRange {
  Color a = Color::White(), b = Color::White();
  constexpr ColorRange() = default;
  constexpr ColorRange(Color c) : a(c), b(c) {}
  constexpr ColorRange(Color lo, Color hi) : a(lo), b(hi) {}
  Color Pick() const;
};

enum class ParticleSimulationSpace {
  Local,  // particles move with the emitter
  World,  // particles stay where they were born: a moving emitter leaves a trail
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleMain {
  float duration = 5;  // one cycle; bursts are timed within it
  bool looping = true;
  // A looping system starts as if it had already run one cycle (30 s at most).
  bool prewarm = false;
  // Plays when first started and whenever its object is activated again.
  bool playOnAwake = true;
  FloatRange startLifetime{5};
  FloatRange startSpeed{5};
  // Times the sprite's own size.
  FloatRange startSize{1};
  FloatRange startRotation{0};
  FloatRange rotationSpeed{0};  // degrees a second
  ColorRange startColor;
  float gravityModifier = 0;  // times 9.81 world units a second², downwards
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  bool useUnscaledTime = false;
  // The pool; births beyond it, or beyond the quality level's share of it, are dropped.
  int maxParticles = 1000;
};

struct ParticleBurst {
  float time = 0;  // within the cycle
  int count = 0;
};

struct ParticleEmission {
  bool enabled = true;
  float rateOverTime = 10;  // particles a second
  std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
  Point,
  Box,     // anywhere in a box of boxSize around the centre (a zero height gives a line)
  Circle,  // anywhere in the disc of radius, or on its edge
};

struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Point;
  Vec2 offset;   // the shape's centre from the emitter
  Vec2 boxSize;  // Box: full width and height
  float radius = 1;
  bool fromEdge = false;  // Circle: on the edge only
  float arc = 360;        // Circle: the part used, from +x counter-clockwise
  // Start direction: `angle`, turned by up to ±spread/2 at random.
  float angle = 90;
  float spread = 0;
  bool radial = false;  // Circle: away from the centre instead of `angle`
};

// Particles drawn as a sequence of sprites: at a frame rate, or spread over the life.
struct ParticleTextureSheet {
  std::vector<const Sprite*> frames;  // empty: the renderer's sprite
  float fps = 0;                      // > 0: frames a second, looping
  float cyclesOverLifetime = 1;       // with fps 0: passes through the frames in a life (0: none)
  bool randomStartFrame = false;
};

class ParticleSystem final : public Component {
 public:
  struct Particle {
    Vec2 position;  // in the simulation space
    Vec2 velocity;
    float age = 0, lifetime = 1;
    float size = 1, rotation = 0, rotationSpeed = 0;
    Color color;
    float startFrame = 0;
  };

  ParticleMain main;
  ParticleEmission emission;
  ParticleShape shape;
  Gradient colorOverLifetime;  // times the start colour
  Curve sizeOverLifetime;      // times the start size
  ParticleTextureSheet textureSheet;

  // Starts or resumes. A stopped system starts its cycle again (pre-warmed when asked);
  // a playing one goes on. Children's systems follow unless `with_children` is false.
  void Play(bool with_children = true);
  // Stops emitting; the particles out live on unless told to clear.
  void Stop(bool with_children = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Freezes particles and time until Play.
  void Pause(bool with_children = true);
  void Clear(bool with_children = true);
  // Emits `count` particles now, playing or not.
  void Emit(int count);
  // Advances by `seconds` (in small steps), as frames would.
  void Simulate(float seconds);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_ && count_ == 0; }
  int particleCount() const { return count_; }
  float time() const { return time_; }  // within the cycle

  // The live particles, oldest first.
  const Particle* particles() const { return pool_.data(); }
  // The drawn area of the live particles, world units (refreshed by each step).
  Bounds worldBounds() const { return bounds_; }

  // The renderer on this object, added when missing.
  ParticleSystemRenderer* renderer();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  template <class F>
  void ForTree(bool with_children, F&& f);
  void PlaySelf();
  void Step(float dt);
  void Age(float dt);
  void EmitOverWindow(float from, float window, float after);
  void Spawn(float pre_age);
  void EnsurePool();
  // The particles alive at once that the quality level's budget allows.
  int Capacity() const;
  void RefreshBounds();
  const Transform::Matrix& EmitterMatrix() const;

  std::vector<Particle> pool_;
  int count_ = 0;
  float time_ = 0;
  float emit_accumulator_ = 0;
  bool playing_ = false, paused_ = false, emitting_ = false;
  bool started_ = false;
  bool told_ = false;  // a control call came before Start, which then leaves play-on-awake alone
  // World space: where the emitter was at the last step, to spread births along its path.
  Vec2 last_origin_;
  float step_dt_ = 0;
  Bounds bounds_;
};

}  // namespace eng
