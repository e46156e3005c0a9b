/*
 * Sets up particle systems and animators on objects the caller gives, from sprite frames loaded by
 * numbered file names. Small helpers add the component, choose how it starts and compute a falling
 * shower; an effect function then writes its own values over theirs, so the helpers have to run
 * first. Systems marked as on demand stay still until someone calls Play() on the returned
 * pointer, while the others loop by themselves. Animators get a controller built on the spot, with
 * clips, parameters and transitions. The last part arranges all of it in a grid of cells, where
 * small components replay the effects, move the ball and step through the animator parameters.
 */
#include "app/effects.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

namespace app {
namespace {

using eng::Color;
using eng::ParticleSystem;
using eng::Vec2;

// Files are numbered from 0 without gaps: prefix "fx/fire_" with a count of 6 loads
// art/fx/fire_0.svg up to art/fx/fire_5.svg, in playing order. The count must match the art on
// disk, since nothing here checks what was loaded.
std::vector<const eng::Sprite*> Frames(const std::string& prefix, int count) {
  std::vector<const eng::Sprite*> frames;
  for (int i = 0; i < count; ++i)
    frames.push_back(eng::Sprites::Load("art/" + prefix + std::to_string(i) + ".svg"));
  return frames;
}

const eng::Sprite* Art(const std::string& path) { return eng::Sprites::Load("art/" + path); }

// A pool of 0 is left for the shape to size.
ParticleSystem* NewSystem(eng::GameObject* on, int max_particles = 0) {
  // With 0 the engine's own default stays in place until FallThrough overwrites it, so a system
  // made without a pool size should go through FallThrough.
  auto* ps = on->AddComponent<ParticleSystem>();
  if (max_particles > 0) ps->main.maxParticles = max_particles;
  return ps;
}

// Started by the game, not by showing the object.
void OnDemand(ParticleSystem* ps) { ps->main.playOnAwake = false; }

// Always under way whenever shown.
void Running(ParticleSystem* ps, float cycle) {
  ps->main.duration = cycle;
  ps->main.looping = true;
  ps->main.prewarm = true;
}

// Starting along the top edge of `area` and falling through it at about `speed` and at
// `angle` degrees, with about `per_square_unit` particles in each square world unit of it.
// A slanted fall starts from a wider edge, shifted upwind, so that it covers the whole area.
void FallThrough(ParticleSystem* ps, Vec2 area, float speed, float per_square_unit,
                 float angle = -90) {
  // The angle is measured counter-clockwise from the right, so -90 falls straight down and -100
  // leans to the left. The sine is a divisor below: an angle of 0 or 180 has no fall at all and
  // must not be passed, nor may `speed` be 0.
  float r = angle * eng::mathf::kDeg2Rad;
  // For an area 2.3 by 2.1 at -100 degrees the drift is about -0.37, so the edge grows to 2.67.
  // The offset of +0.185 keeps its right end where the slanted drops need to start in order to
  // reach the lower right corner.
  float drift = area.y * std::cos(r) / std::fabs(std::sin(r));  // sideways over the fall
  float width = area.x + std::fabs(drift);
  ps->shape.type = eng::ParticleShapeType::Box;
  ps->shape.boxSize = {width, 0};
  ps->shape.offset = {-drift / 2, 0};
  ps->shape.angle = angle;
  // The lifetime is the time the fall takes, with up to a tenth more so that particles slower than
  // `speed` get further down. It is worked out from `speed` alone: the start speeds are left to
  // the caller, who should keep them near it or let gravity make up the difference.
  ps->main.startLifetime = {area.y / speed, area.y / speed * 1.1f};
  // A layer of height `speed` leaves the edge each second, so density times width times speed
  // keeps the density steady. With density 6, width 2.67 and speed 7.5 that is about 120 particles
  // a second.
  ps->emission.rateOverTime = per_square_unit * width * speed;
  // The pool holds the steady number in the air, density times width times height, plus 30 percent
  // for the longer lifetimes and 16 more so that tiny areas still have room. The example above
  // gives int(43.7) + 16 = 59.
  ps->main.maxParticles = int(per_square_unit * width * area.y * 1.3f) + 16;
}

// Reuses the renderer already there, so a caller may set up the sprite's layer and order before
// adding an animator without ending up with two renderers on one object.
eng::SpriteRenderer* SpriteOf(eng::GameObject* on) {
  auto* r = on->GetComponent<eng::SpriteRenderer>();
  return r ? r : on->AddComponent<eng::SpriteRenderer>();
}

eng::Animator* NewAnimator(eng::GameObject* on,
                           std::shared_ptr<const eng::AnimatorController> controller,
                           bool needs_sprite = true) {
  // The renderer is put in place before the animator, which has frames to show. An animator that
  // only fires events passes false and leaves the object without one.
  if (needs_sprite) SpriteOf(on);
  auto* animator = on->AddComponent<eng::Animator>();
  animator->set_controller(std::move(controller));
  return animator;
}

// Takes the frames by value, so a caller that passes a named vector keeps its own copy and can use
// it again for another clip. One pass lasts the frame count divided by `fps`.
std::shared_ptr<eng::AnimationClip> Clip(std::string name, std::vector<const eng::Sprite*> frames,
                                         float fps, bool loop) {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = std::move(name);
  clip->frames = std::move(frames);
  clip->frameRate = fps;
  clip->loop = loop;
  return clip;
}

}  // namespace

// World simulation is what makes the trail: flames stay where they were born while the ball moves
// on. At 70 a second and at most 0.45 seconds of life about 32 are alive at once, well inside the
// pool of 96. The colour starts and ends at zero alpha, so flames neither pop in nor vanish
// abruptly.
eng::ParticleSystem* AddBallFire(eng::GameObject* on) {
  ParticleSystem* ps = NewSystem(on, 96);
  OnDemand(ps);
  ps->main.duration = 1;
  ps->main.simulationSpace = eng::ParticleSimulationSpace::World;
  ps->main.startLifetime = {0.25f, 0.45f};
  ps->main.startSpeed = {0.2f, 0.5f};
  ps->main.startSize = {0.45f, 0.7f};
  ps->main.startRotation = {-15, 15};
  ps->main.gravityModifier = -0.15f;  // hot air rises
  ps->emission.rateOverTime = 70;
  ps->shape.type = eng::ParticleShapeType::Circle;
  ps->shape.radius = 0.07f;
  ps->shape.angle = 90;
  ps->shape.spread = 40;
  ps->colorOverLifetime = {{0, {1, 1, 0.8f, 0}},
                           {0.12f, {1, 0.95f, 0.6f, 1}},
                           {0.55f, {1, 0.6f, 0.2f, 0.9f}},
                           {1, {0.75f, 0.2f, 0.1f, 0}}};
  ps->sizeOverLifetime = {{0, 0.7f}, {0.25f, 1}, {1, 0.35f}};
  ps->textureSheet.frames = Frames("fx/fire_", 6);
  ps->textureSheet.fps = 15;
  ps->textureSheet.randomStartFrame = true;
  return ps;
}

// The burst itself is one particle at time 0, whose single texture cycle spreads the six frames
// over its 0.4 seconds of life. The sparks need a system of their own because they differ in
// space, gravity and count; they sit on a child so that playing the returned system reaches them,
// and draw one order above the burst.
eng::ParticleSystem* AddExplosion(eng::GameObject* on) {
  ParticleSystem* ps = NewSystem(on, 4);
  OnDemand(ps);
  ps->main.duration = 1;
  ps->main.looping = false;
  ps->main.startLifetime = 0.4f;  // six frames at 15 a second
  ps->main.startSpeed = 0;
  ps->main.startSize = 0.75f;
  ps->main.startRotation = {-20, 20};
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, 1}};
  ps->textureSheet.frames = Frames("fx/explosion_", 6);
  ps->textureSheet.cyclesOverLifetime = 1;
  ps->renderer()->sortingOrder = 1;

  auto* sparks_go = eng::GameObject::Create("Sparks", &on->transform());
  ParticleSystem* sparks = NewSystem(sparks_go, 32);
  OnDemand(sparks);
  sparks->main.duration = 1;
  sparks->main.looping = false;
  sparks->main.simulationSpace = eng::ParticleSimulationSpace::World;
  sparks->main.startLifetime = {0.35f, 0.6f};
  sparks->main.startSpeed = {1.2f, 2.4f};
  sparks->main.startSize = {0.4f, 0.7f};
  sparks->main.gravityModifier = 0.5f;
  sparks->emission.rateOverTime = 0;
  sparks->emission.bursts = {{0, 18}};
  sparks->shape.type = eng::ParticleShapeType::Circle;
  sparks->shape.radius = 0.15f;
  // Sparks fly outwards from the circle's centre instead of along one shape angle, as the ball's
  // flames do.
  sparks->shape.radial = true;
  sparks->colorOverLifetime = {
      {0, {1, 1, 0.7f, 1}}, {0.5f, {1, 0.6f, 0.15f, 1}}, {1, {0.6f, 0.15f, 0.1f, 0}}};
  sparks->sizeOverLifetime = {{0, 1}, {1, 0.3f}};
  sparks->textureSheet.frames = Frames("fx/fire_", 6);
  sparks->textureSheet.fps = 15;
  sparks->textureSheet.randomStartFrame = true;
  sparks->renderer()->sortingOrder = 2;
  return ps;
}

// FallThrough sizes the shower for a fall at 2.2, while coins start at 0.8 to 1.6 and gather speed
// from gravity on the way. The start speeds are set after that call and leave its lifetime, rate
// and pool untouched. Coins fade over the last 15 percent of their life, wherever they have got to
// by then.
eng::ParticleSystem* AddCoinRain(eng::GameObject* on, eng::Vec2 area) {
  ParticleSystem* ps = NewSystem(on);
  OnDemand(ps);
  ps->main.duration = 2;
  FallThrough(ps, area, 2.2f, 4);
  ps->main.startSpeed = {0.8f, 1.6f};
  ps->main.startSize = {1.4f, 2};
  ps->main.gravityModifier = 0.15f;
  ps->shape.spread = 20;
  ps->colorOverLifetime = {{0, {1, 1, 1, 1}}, {0.85f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  ps->textureSheet.frames = Frames("target/coin_", 8);
  ps->textureSheet.fps = 12;
  ps->textureSheet.randomStartFrame = true;
  return ps;
}

eng::ParticleSystem* AddBallRain(eng::GameObject* on, eng::Vec2 area) {
  static const char* const kLooks[] = {"0_classic", "1_beach",   "2_tennis",
                                       "3_basket",  "4_striped", "5_star",
                                       "6_volley",  "7_rainbow", "8_melon"};
  ParticleSystem* ps = NewSystem(on);
  OnDemand(ps);
  ps->main.duration = 2;
  FallThrough(ps, area, 2.4f, 2);
  ps->main.startSpeed = {0.6f, 1.4f};
  ps->main.startSize = {1, 1.3f};
  ps->main.startRotation = {0, 360};
  ps->main.rotationSpeed = {-360, 360};
  ps->main.gravityModifier = 0.2f;
  ps->shape.spread = 24;
  ps->colorOverLifetime = {{0, {1, 1, 1, 1}}, {0.85f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  // The frames here are nine different balls and not steps of an animation, so the random start
  // frame picks the look.
  for (const char* look : kLooks)
    ps->textureSheet.frames.push_back(Art(std::string("balls/ball_") + look + ".svg"));
  ps->textureSheet.cyclesOverLifetime = 0;  // each ball keeps its look
  ps->textureSheet.randomStartFrame = true;
  return ps;
}

namespace {
// Rain is one system at two strengths: how fast and how thick it falls, and at what slant.
struct RainLook {
  // The callers fill this struct by position, so reordering or inserting a field silently shifts
  // their numbers. In AddHeavyRain, for example, 11, 22 and -108 land here as speed, density and
  // slant.
  float fall_speed, per_square_unit, angle;  // as FallThrough takes them
  eng::Vec2 speed, size;                     // start speed and size ranges
  Color color;
  float spread, streak;                      // shape spread (degrees), stretch of a drop
};

eng::ParticleSystem* AddRain(eng::GameObject* on, eng::Vec2 area, const RainLook& look) {
  ParticleSystem* ps = NewSystem(on);
  Running(ps, 2);
  // Density and slant act together: a steeper slant widens the starting edge, which raises the
  // rate and the pool as well. Heavy rain at -108 degrees drifts about 0.32 sideways for each unit
  // it falls, light rain at -100 about 0.18.
  FallThrough(ps, area, look.fall_speed, look.per_square_unit, look.angle);
  ps->main.startSpeed = {look.speed.x, look.speed.y};
  ps->main.startSize = {look.size.x, look.size.y};
  ps->main.startColor = look.color;
  ps->shape.spread = look.spread;
  ps->renderer()->sprite = Art("fx/rain_drop.svg");
  ps->renderer()->renderMode = eng::ParticleRenderMode::Stretched;
  ps->renderer()->lengthScale = look.streak;
  return ps;
}
}  // namespace

eng::ParticleSystem* AddLightRain(eng::GameObject* on, eng::Vec2 area) {
  return AddRain(on, area, {7.5f, 6, -100, {6.5f, 8.5f}, {0.45f, 0.7f}, {0.85f, 0.93f, 1, 0.6f}, 3, 1.6f});
}

eng::ParticleSystem* AddHeavyRain(eng::GameObject* on, eng::Vec2 area) {
  return AddRain(on, area, {11, 22, -108, {10, 12.5f}, {0.55f, 0.8f}, {0.8f, 0.9f, 1, 0.7f}, 4, 2.6f});
}

eng::ParticleSystem* AddSnow(eng::GameObject* on, eng::Vec2 area) {
  ParticleSystem* ps = NewSystem(on);
  Running(ps, 4);
  FallThrough(ps, area, 0.6f, 6);
  ps->main.startSpeed = {0.45f, 0.75f};
  ps->main.startSize = {0.35f, 0.75f};
  ps->main.startRotation = {0, 360};
  ps->main.rotationSpeed = {-90, 90};
  ps->shape.spread = 30;
  ps->colorOverLifetime = {
      {0, {1, 1, 1, 0}}, {0.08f, {1, 1, 1, 1}}, {0.9f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  ps->renderer()->sprite = Art("fx/snow_flake.svg");
  return ps;
}

eng::ParticleSystem* AddFog(eng::GameObject* on, eng::Vec2 area) {
  ParticleSystem* ps = NewSystem(on, 80);
  Running(ps, 10);
  ps->main.startLifetime = {8, 12};
  ps->main.startSpeed = {0.08f, 0.22f};
  ps->main.startSize = {0.5f, 1};
  // The rate follows the width only; a higher area spreads the same number of puffs thinner. With
  // a mean life of 10 seconds the pool of 80 is used up at a width of about 13 units, and a wider
  // area needs a larger pool to stay as dense.
  ps->emission.rateOverTime = 0.6f * area.x;
  ps->shape.type = eng::ParticleShapeType::Box;
  ps->shape.boxSize = area;
  ps->shape.angle = 0;
  ps->shape.spread = 30;
  ps->colorOverLifetime = {
      {0, {1, 1, 1, 0}}, {0.3f, {1, 1, 1, 0.45f}}, {0.7f, {1, 1, 1, 0.45f}}, {1, {1, 1, 1, 0}}};
  ps->sizeOverLifetime = {{0, 0.8f}, {1, 1.2f}};
  ps->renderer()->sprite = Art("fx/fog_puff.svg");
  return ps;
}

eng::ParticleSystem* AddStars(eng::GameObject* on, eng::Vec2 area) {
  ParticleSystem* ps = NewSystem(on, 200);
  Running(ps, 4);
  ps->main.startLifetime = {2.5f, 5};
  ps->main.startSpeed = 0;
  ps->main.startSize = {0.5f, 1};
  ps->main.startRotation = {0, 90};
  // Stars average 3.75 seconds of life, so about nine shine in each square unit. The pool of 200
  // is reached at roughly 21 square units; beyond that the sky gets sparser unless the pool grows
  // too.
  ps->emission.rateOverTime = 2.5f * area.x * area.y;
  ps->shape.type = eng::ParticleShapeType::Box;
  ps->shape.boxSize = area;
  ps->colorOverLifetime = {{0, {1, 1, 1, 0}},
                           {0.2f, {1, 1, 1, 1}},
                           {0.45f, {1, 1, 1, 0.6f}},
                           {0.6f, {1, 1, 1, 1}},
                           {1, {1, 1, 1, 0}}};
  ps->textureSheet.frames = {Art("sky/star_big.svg"), Art("sky/star_small.svg")};
  ps->textureSheet.cyclesOverLifetime = 0;
  ps->textureSheet.randomStartFrame = true;
  return ps;
}

// One bolt lives 0.35 seconds, and the pool of 2 leaves room for a second one if Play() comes
// again before the first is gone. With no texture cycles a bolt keeps the one of three shapes it
// drew at its start.
eng::ParticleSystem* AddLightningBolt(eng::GameObject* on) {
  ParticleSystem* ps = NewSystem(on, 2);
  OnDemand(ps);
  ps->main.duration = 0.5f;
  ps->main.looping = false;
  ps->main.startLifetime = 0.35f;
  ps->main.startSpeed = 0;
  ps->main.startSize = {0.8f, 1.1f};
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0, 1}};
  // Struck, dimmed, struck again, gone.
  ps->colorOverLifetime = {{0, {1, 1, 1, 1}},
                           {0.25f, {1, 1, 1, 0.25f}},
                           {0.4f, {1, 1, 1, 1}},
                           {0.7f, {1, 1, 1, 0.8f}},
                           {1, {1, 1, 1, 0}}};
  ps->textureSheet.frames = Frames("sky/lightning_", 3);
  ps->textureSheet.cyclesOverLifetime = 0;
  ps->textureSheet.randomStartFrame = true;
  return ps;
}

// The normal spin takes 8 frames at 12 a second, about 0.67 seconds a turn; the hit runs 16 frames
// at 40, two turns in 0.4 seconds, then rests on the first frame. No transition leads back to
// "Spin", so whoever wants the coin spinning again has to call Play("Spin").
eng::Animator* AddCoinSpin(eng::GameObject* on) {
  auto frames = Frames("target/coin_", 8);
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->AddTrigger("Hit");
  controller->AddState("Spin", Clip("coin_spin", frames, 12, true));
  std::vector<const eng::Sprite*> twice = frames;
  // The second turn is copied from `frames` because inserting a vector's own range into itself is
  // undefined behaviour.
  twice.insert(twice.end(), frames.begin(), frames.end());
  controller->AddState("Hit", Clip("coin_hit", twice, 40, false));
  controller->AddState("Done", Clip("coin_done", {frames[0]}, 12, false));
  controller->AddTransition({.from = "", .to = "Hit", .conditions = {{"Hit"}}});
  controller->AddTransition({.from = "Hit", .to = "Done", .exitTime = 1});
  return NewAnimator(on, std::move(controller));
}

// The colour's name serves both as the clip's name and as part of the path, so red loads
// flags/flag_red_0.svg to flags/flag_red_5.svg.
eng::Animator* AddFlagFlutter(eng::GameObject* on, FlagColour colour) {
  std::string name = colour == FlagColour::Red ? "flag_red" : "flag_blue";
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->AddState("Flutter", Clip(name, Frames("flags/" + name + "_", 6), 10, true));
  return NewAnimator(on, std::move(controller));
}

// The bools hold a state for as long as they are set, while the trigger starts a kick that ends by
// itself after one frame at 2.5 a second, 0.4 seconds. A kick leads to "Idle" first, and only from
// there to running or going back if a bool is still set. "Back" has no way straight to "Run":
// "WBack" must be cleared so that it passes through "Idle".
eng::Animator* AddCharacterAnimator(eng::GameObject* on) {
  const eng::Sprite* standing = Art("character/preview_standing.svg");
  const eng::Sprite* kick = Art("character/preview_kick.svg");
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->AddTrigger("Hit");
  controller->AddBool("Running");
  controller->AddBool("WBack");
  controller->AddState("Idle", Clip("idle", {standing}, 1, true));
  controller->AddState("Run", Clip("run", {standing}, 1, true));
  controller->AddState("Back", Clip("going_back", {standing}, 1, true));
  controller->AddState("Kick", Clip("shot", {kick}, 2.5f, false));
  controller->AddTransition({.from = "", .to = "Kick", .conditions = {{"Hit"}}});
  controller->AddTransition({.from = "Kick", .to = "Idle", .exitTime = 1});
  controller->AddTransition({.from = "Idle", .to = "Back", .conditions = {{"WBack"}}});
  controller->AddTransition({.from = "Run", .to = "Back", .conditions = {{"WBack"}}});
  controller->AddTransition({.from = "Back", .to = "Idle", .conditions = {{"WBack", false}}});
  controller->AddTransition({.from = "Idle", .to = "Run", .conditions = {{"Running"}}});
  controller->AddTransition({.from = "Run", .to = "Idle", .conditions = {{"Running", false}}});
  return NewAnimator(on, std::move(controller));
}

// This clip has no frames, so its length has to be given by hand. The event sits in the middle of
// a pass: with 0.9 seconds the first strike comes after 0.45, and the following ones 0.9 apart. No
// sprite renderer is added, since there is nothing to draw.
eng::Animator* AddThunderTimer(eng::GameObject* on, float seconds_between) {
  auto clip = std::make_shared<eng::AnimationClip>();
  clip->name = "thunder";
  clip->duration = seconds_between;
  clip->events = {{seconds_between * 0.5f, "SpawnThunder"}};
  auto controller = std::make_shared<eng::AnimatorController>();
  controller->AddState("Thunder", std::move(clip));
  return NewAnimator(on, std::move(controller), false);
}

namespace {

// Runs an action every `period` seconds of scaled time.
class Every final : public eng::Component {
 public:
  Every(float period, std::function<void()> action) : period_(period), action_(std::move(action)) {}

 protected:
  void Update() override {
    elapsed_ += eng::Time::deltaTime();
    if (elapsed_ < period_) return;
    // Keeping the remainder stops the beat from drifting with the frame rate: at a period of 0.8,
    // reaching 0.81 leaves 0.01 for the next round. The action runs at most once a frame, so after
    // one very long frame the missed calls follow on the next frames. The first call comes after a
    // full period, not at once.
    elapsed_ -= period_;
    action_();
  }

 private:
  float period_, elapsed_ = 0;
  std::function<void()> action_;
};

// Circles its object around its starting place, counter-clockwise.
class Circler final : public eng::Component {
 public:
  Circler(float radius, float seconds_a_turn) : radius_(radius), period_(seconds_a_turn) {}

 protected:
  // The starting place is read here, so the object must be positioned before its first frame;
  // moving it later has no effect, as Update sets the position from this centre.
  void Start() override { centre_ = transform().localPosition(); }
  void Update() override {
    // A turn is 2 pi radians over `period_` seconds, which must not be 0. The vertical part is
    // flattened to 0.6, so a radius of 0.7 gives an ellipse reaching 0.7 sideways and 0.42 up and
    // down.
    angle_ += eng::Time::deltaTime() / period_ * 2 * eng::mathf::kPi;
    transform().SetLocalPosition(centre_ +
                                 eng::Vec3{std::cos(angle_), std::sin(angle_) * 0.6f, 0} * radius_);
  }

 private:
  float radius_, period_, angle_ = 0;
  eng::Vec3 centre_;
};

// Strikes one of its bolts at each "SpawnThunder" of the animator beside it.
class BoltStriker final : public eng::Component, public eng::AnimationEventReceiver {
 public:
  std::vector<ParticleSystem*> bolts;

  void OnAnimationEvent(const eng::AnimationEvent& event) override {
    // Other event names are ignored, and the check for an empty list also keeps the modulo below
    // from dividing by zero.
    if (event.functionName != "SpawnThunder" || bolts.empty()) return;
    // Bolts take turns in the order they were added: with two of them, strikes go 0, 1, 0, 1.
    bolts[next_++ % bolts.size()]->Play();
  }

 private:
  size_t next_ = 0;
};

constexpr float kCellWidth = 2.4f, kCellHeight = 2.2f;

// A tinted backdrop filling a cell whose top-left corner is (x, y), so each effect reads.
eng::GameObject* Cell(eng::Transform* root, const char* name, float x, float y, Color tint) {
  auto* go = eng::GameObject::Create(name, root);
  go->transform().SetLocalPosition({x, y, 0});
  // The backdrop is a child of its own so that its scale does not stretch the effects placed in
  // the cell. It is inset by 0.05 on every side, leaving a gap of 0.1 between neighbours, and its
  // order of -10 keeps it behind them.
  auto* back = eng::GameObject::Create("backdrop", &go->transform());
  back->transform().SetLocalPosition({0.05f, -0.05f, 0});
  back->transform().SetLocalScale({kCellWidth - 0.1f, kCellHeight - 0.1f, 1});
  auto* r = back->AddComponent<eng::SpriteRenderer>();
  r->sprite = Art("sky/sky_tile.svg");
  r->color = tint;
  r->sortingOrder = -10;
  return go;
}

// An object in a cell, at (x, y) from the cell's top-left corner.
eng::GameObject* Place(eng::GameObject* cell, const char* name, float x, float y) {
  auto* go = eng::GameObject::Create(name, &cell->transform());
  go->transform().SetLocalPosition({x, y, 0});
  return go;
}

}  // namespace

eng::Transform* BuildEffectsDemo(eng::Transform* parent) {
  auto* root = eng::GameObject::Create("Effects demo", parent);
  eng::Transform* t = &root->transform();
  // Five columns of 2.4 and three rows of 2.2 around the origin put the first cell's corner at
  // (-6, 3.3). Positions inside a cell go right and down from its corner, so its middle is (1.2,
  // -1.1), and showers start at (1.2, 0) on the top edge.
  const float left = -2.5f * kCellWidth, top = 1.5f * kCellHeight;
  const Vec2 cell_area{kCellWidth - 0.1f, kCellHeight - 0.1f};
  const Color rainy{0.42f, 0.5f, 0.6f, 1}, night{0.07f, 0.09f, 0.22f, 1}, day{0.62f, 0.85f, 1, 1};
  auto column = [&](int i) { return left + float(i) * kCellWidth; };

  // Weather and the night sky.
  float row = top;
  AddLightRain(Place(Cell(t, "light rain", column(0), row, rainy), "rain", 1.2f, 0), cell_area);
  AddHeavyRain(Place(Cell(t, "heavy rain", column(1), row, rainy), "rain", 1.2f, 0), cell_area);
  AddSnow(Place(Cell(t, "snow", column(2), row, {0.33f, 0.4f, 0.55f, 1}), "snow", 1.2f, 0),
          cell_area);
  {
    // The banks are made for a whole screen: shown at under half their size.
    auto* fog = Place(Cell(t, "fog", column(3), row, {0.3f, 0.45f, 0.38f, 1}), "fog", 1.2f, -1.3f);
    const float scale = 0.4f;
    fog->transform().SetLocalScale({scale, scale, 1});
    // The area is divided by the scale because the object shrinks it again: 1.38 by 1.0 becomes
    // 3.45 by 2.5 in local units and shows at the intended size.
    AddFog(fog, Vec2{cell_area.x * 0.6f, 1.0f} / scale);
  }
  AddStars(Place(Cell(t, "stars", column(4), row, night), "stars", 1.2f, -1.1f), cell_area * 0.9f);

  // The game's own effects.
  row = top - kCellHeight;
  {
    auto* ball = Place(Cell(t, "fire ball", column(0), row, day), "ball", 1.2f, -1.1f);
    auto* sprite = ball->AddComponent<eng::SpriteRenderer>();
    sprite->sprite = Art("balls/ball_0_classic.svg");
    sprite->sortingOrder = 2;
    ball->AddComponent<Circler>(0.7f, 1.6f);
    // The fire rides on a child of the circling ball, so its source moves along while the flames
    // already born stay behind. The ball's higher sorting order keeps it in front of them.
    auto* fire = eng::GameObject::Create("Fire", &ball->transform());
    AddBallFire(fire)->Play();
  }
  {
    auto* boom =
        AddExplosion(Place(Cell(t, "explosion", column(1), row, day), "Boom", 1.2f, -1.1f));
    // The period of 1.2 seconds outlasts the sparks' longest life of 0.6, so one explosion is over
    // before the next. The direct Play() below covers the wait before the timer's first call.
    boom->gameObject()->AddComponent<Every>(1.2f, [boom] { boom->Play(); });
    boom->Play();
  }
  AddCoinRain(Place(Cell(t, "coin rain", column(2), row, {0.2f, 0.3f, 0.5f, 1}), "coins", 1.2f, 0),
              cell_area)
      ->Play();
  AddBallRain(Place(Cell(t, "ball rain", column(3), row, day), "balls", 1.2f, 0), cell_area)
      ->Play();
  {
    auto* cell = Cell(t, "thunder", column(4), row, {0.2f, 0.22f, 0.3f, 1});
    // The striker has to be on the same object as the thunder timer added below, because the
    // animator delivers its events to the receivers on its own object.
    auto* striker = cell->AddComponent<BoltStriker>();
    for (float x : {0.7f, 1.7f}) {
      auto* bolt = Place(cell, "bolt", x, -1.1f);
      bolt->transform().SetLocalScale({0.45f, 0.45f, 1});
      striker->bolts.push_back(AddLightningBolt(bolt));
    }
    AddThunderTimer(cell, 0.9f);
  }

  // Animated sprites.
  row = top - 2 * kCellHeight;
  const Color field{0.55f, 0.8f, 0.5f, 1};
  {
    auto* coin = Place(Cell(t, "coin spin", column(0), row, field), "coin", 1.2f, -1.1f);
    coin->transform().SetLocalScale({4, 4, 1});
    AddCoinSpin(coin);
  }
  {
    auto* coin = Place(Cell(t, "coin hit", column(1), row, field), "coin", 1.2f, -1.1f);
    coin->transform().SetLocalScale({4, 4, 1});
    eng::Animator* animator = AddCoinSpin(coin);
    // Spin, hit, rest; then spin again.
    coin->AddComponent<Every>(1.5f, [animator] {
      // The hit lasts 0.4 seconds and the timer ticks every 1.5, so by the next tick the coin is
      // already resting and Play() restarts the spin. The whole round takes 3 seconds.
      if (animator->IsInState("Spin"))
        animator->SetTrigger("Hit");
      else
        animator->Play("Spin");
    });
  }
  AddFlagFlutter(Place(Cell(t, "red flag", column(2), row, field), "flag", 1.6f, -1.9f),
                 FlagColour::Red);
  AddFlagFlutter(Place(Cell(t, "blue flag", column(3), row, field), "flag", 0.8f, -1.9f),
                 FlagColour::Blue);
  {
    auto* character = Place(Cell(t, "character", column(4), row, field), "character", 1.2f, -2.0f);
    eng::Animator* animator = AddCharacterAnimator(character);
    // Runs up, stops, kicks, walks back, stands.
    auto step = std::make_shared<int>(0);
    // The counter lives behind a shared pointer so that the lambda can advance it without being
    // mutable, and copies of the action share one count. Five steps of 0.8 seconds make a round of
    // 4. The kick's 0.4 seconds end before the next step, so the animator is back in "Idle" when
    // "WBack" is set.
    character->AddComponent<Every>(0.8f, [animator, step] {
      switch ((*step)++ % 5) {
        case 0:
          animator->SetBool("Running", true);
          break;
        case 1:
          animator->SetBool("Running", false);
          break;
        case 2:
          animator->SetTrigger("Hit");
          break;
        case 3:
          animator->SetBool("WBack", true);
          break;
        default:
          animator->SetBool("WBack", false);
          break;
      }
    });
  }
  return t;
}

}  // namespace app
