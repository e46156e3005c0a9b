// Particle systems: emission, lifetimes, the pool, simulation space, control calls,
// pre-warm, shapes and determinism, on the engine's virtual clock (0.02 s a frame).
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/curves.h"
#include "engine/render/quality_settings.h"
#include "support/engine_fixture.h"

namespace {

using eng::ParticleSystem;

class Particles : public test::EngineTest {
 protected:
  // A system that waits to be played, with still, long-lived particles.
  ParticleSystem* NewSystem(float rate = 0, float lifetime = 100, const char* name = "ps",
                            eng::Transform* parent = nullptr) {
    // Lifetime 100 outlasts the tests that keep the default, so there the count equals the number
    // of births. A duration of 10 s keeps them within the first cycle unless a test shortens it.
    auto* ps = eng::GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.duration = 10;
    ps->main.startLifetime = lifetime;
    ps->main.startSpeed = 0;
    ps->emission.rateOverTime = rate;
    return ps;
  }
  // Whole frames only, rounded to the nearest, so a span that is no multiple of 0.02 s ends
  // slightly early or late.
  void Seconds(float s) { Frames(int(std::lround(s / 0.02f))); }

  // Copies the ages in pool order, which the emission test relies on to tell older particles from
  // newer ones.
  static std::vector<float> Ages(const ParticleSystem& ps) {
    std::vector<float> ages;
    for (int i = 0; i < ps.particleCount(); ++i) ages.push_back(ps.particles()[i].age);
    return ages;
  }
};

TEST_F(Particles, EmitsAtItsRateWithBirthsSpreadOverEachFrame) {
  struct Case {
    float rate, seconds;
    int expected;
  };
  // The rates are chosen for their fractions. At 7 a second a frame is worth 0.14 of a birth, so
  // the remainder has to carry over from frame to frame to reach 21 after 3 s.
  for (Case c : {Case{10, 1, 10}, Case{25, 2, 50}, Case{50, 0.5f, 25}, Case{7, 3, 21}}) {
    ParticleSystem* ps = NewSystem(c.rate);
    ps->Play();
    Seconds(c.seconds);
    EXPECT_EQ(ps->particleCount(), c.expected) << c.rate << "/s for " << c.seconds << " s";
    // Oldest first, one 1/rate apart, the newest just born.
    std::vector<float> ages = Ages(*ps);
    // At 7 a second the gap is about 0.143 s, which is no whole number of frames. It comes out
    // right only if each birth is dated to its moment inside the frame.
    for (size_t i = 1; i < ages.size(); ++i)
      EXPECT_NEAR(ages[i - 1] - ages[i], 1 / c.rate, 1e-3f) << c.rate;
    // The last birth falls on the end of the span: the tenth at 10 a second is due at exactly 1 s.
    EXPECT_NEAR(ages.back(), 0, 1e-3f);
    eng::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(Particles, BurstsFireAtTheirTimesInEveryCycleOfALoop) {
  for (bool looping : {true, false}) {
    ParticleSystem* ps = NewSystem();
    ps->main.duration = 1;
    ps->main.looping = looping;
    ps->emission.bursts = {{0, 5}, {0.5f, 3}};
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    Seconds(0.45f);
    // Just short of 0.5 s, so the second burst is still to come.
    EXPECT_EQ(ps->particleCount(), 5);
    Seconds(0.1f);
    EXPECT_EQ(ps->particleCount(), 8);
    // Index 7 is the last of the second burst. Its age counts from 0.5 s, the burst's own time,
    // not from the end of the frame in which it fired.
    EXPECT_NEAR(ps->particles()[7].age, ps->time() - 0.5f, 1e-3f);
    Seconds(0.5f);  // into the second cycle
    // A loop adds the burst at 0 again: 5 + 3 + 5 = 13. Without looping the cycle ends at 1 s and
    // the count stays at 8.
    EXPECT_EQ(ps->particleCount(), looping ? 13 : 8) << looping;
    EXPECT_EQ(ps->isEmitting(), looping);
    EXPECT_TRUE(ps->isPlaying()) << "its particles are still alive";
    eng::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(Particles, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem* ps = NewSystem(10, 0.5f);
  ps->main.startLifetime = {0.3f, 0.5f};
  ps->Play();
  Seconds(2);
  // Ten births a second that live 0.3 to 0.5 s leave 3 to 5 alive. The upper bound allows one more
  // for a birth and a death that meet at a frame's edge.
  EXPECT_GE(ps->particleCount(), 3);
  EXPECT_LE(ps->particleCount(), 6);
  for (int i = 0; i < ps->particleCount(); ++i) {
    const auto& p = ps->particles()[i];
    EXPECT_GE(p.lifetime, 0.3f);
    EXPECT_LE(p.lifetime, 0.5f);
    EXPECT_LT(p.age, p.lifetime);
  }

  // A one-shot system is over once its last particle is gone.
  ParticleSystem* shot = NewSystem(0, 0.3f, "shot");
  // Emission ends at 0.1 s and the particles at 0.3 s. The checks at 0.2 s and 0.32 s fall on
  // either side of that death, which tells isEmitting and isPlaying apart.
  shot->main.duration = 0.1f;
  shot->main.looping = false;
  shot->emission.bursts = {{0, 10}};
  shot->Play();
  Seconds(0.2f);
  EXPECT_EQ(shot->particleCount(), 10);
  EXPECT_FALSE(shot->isEmitting());
  EXPECT_TRUE(shot->isPlaying());
  Seconds(0.12f);
  EXPECT_EQ(shot->particleCount(), 0);
  EXPECT_FALSE(shot->isPlaying());
  EXPECT_TRUE(shot->isStopped());
}

TEST_F(Particles, ThePoolCapsTheCount) {
  ParticleSystem* ps = NewSystem(1000);
  ps->main.maxParticles = 50;
  ps->Play();
  Seconds(0.5f);
  // 500 births were due by now. Those that find no place are dropped, and nothing dies to make
  // room, because the lifetime is 100 s.
  EXPECT_EQ(ps->particleCount(), 50);
  Seconds(0.5f);
  EXPECT_EQ(ps->particleCount(), 50);
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 50);
  // Lowering the limit cuts down a pool that is already over it. The test gives it one frame to
  // take effect.
  ps->main.maxParticles = 20;
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(Particles, TheQualityLevelsBudgetScalesRatePoolAndBursts) {
  struct Case {
    int level;
    // The budget applies to three things. At a quarter, 40 a second becomes 10, a pool of 100
    // becomes 25, and a burst of 10 becomes 2.5, rounded up to 3.
    int after_one_second, capped, burst;
  };
  // Low uses a quarter, Medium half, High all of it.
  for (Case c : {Case{0, 10, 25, 3}, Case{1, 20, 50, 5}, Case{2, 40, 100, 10}}) {
    eng::QualitySettings::SetLevel(c.level);
    ParticleSystem* ps = NewSystem(40);
    ps->main.maxParticles = 100;
    ps->Play();
    Seconds(1);
    EXPECT_EQ(ps->particleCount(), c.after_one_second) << c.level;
    // Far more than any of the three pools can hold, so the count that remains is the scaled
    // limit.
    ps->Emit(1000);
    EXPECT_EQ(ps->particleCount(), c.capped) << c.level;

    ParticleSystem* burst = NewSystem();
    burst->emission.bursts = {{0, 10}};
    burst->Play();
    Frames(1);
    EXPECT_EQ(burst->particleCount(), c.burst) << c.level;
    eng::DestroyImmediate(ps->gameObject());
    eng::DestroyImmediate(burst->gameObject());
  }
}

TEST_F(Particles, LocalParticlesMoveWithTheEmitterAndWorldOnesStay) {
  struct Case {
    eng::ParticleSimulationSpace space;
    float expected_x;
  };
  for (Case c : {Case{eng::ParticleSimulationSpace::Local, 3},
                 Case{eng::ParticleSimulationSpace::World, 0}}) {
    ParticleSystem* ps = NewSystem();
    ps->main.simulationSpace = c.space;
    ps->emission.bursts = {{0, 1}};
    ps->Play();
    Frames(1);
    // Moved after the particle was born at the origin. The bounds are in world units, so a local
    // particle is found at 3 and a world one still at 0.
    ps->transform().SetPosition({3, 0, 0});
    Frames(1);
    EXPECT_NEAR(ps->worldBounds().center.x, c.expected_x, 1e-4f);
    eng::DestroyImmediate(ps->gameObject());
  }
}

// Moves its object one unit to the right every frame.
struct Mover : eng::Component {
  void Update() override { transform().Translate({1, 0, 0}); }
};

TEST_F(Particles, AMovingWorldEmitterLaysItsBirthsEvenlyAlongItsPath) {
  ParticleSystem* ps = NewSystem(100);  // two births a frame
  ps->main.simulationSpace = eng::ParticleSimulationSpace::World;
  ps->gameObject()->AddComponent<Mover>();
  ps->Play();
  Frames(5);
  ASSERT_EQ(ps->particleCount(), 10);
  // The emitter moves from 0 to 1 in the first frame and the two births fall at the middle and the
  // end of it, so at 0.5 and 1, and so on up to 5. Births placed at the emitter's position after
  // each move would lie in pairs at 1, 2 and so on.
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(ps->particles()[i].position.x, 0.5f * float(i + 1), 1e-3f) << i;
}

TEST_F(Particles, StopEndsBirthsAndLetsParticlesDieUnlessToldToClear) {
  for (auto behavior :
       {eng::ParticleStopBehavior::StopEmitting, eng::ParticleStopBehavior::StopEmittingAndClear}) {
    bool clears = behavior == eng::ParticleStopBehavior::StopEmittingAndClear;
    // 20 a second living 0.5 s keep about 10 alive, enough to see them thin out after the stop.
    ParticleSystem* ps = NewSystem(20, 0.5f);
    ps->Play();
    Seconds(1);
    int before = ps->particleCount();
    ASSERT_GT(before, 5);
    ps->Stop(true, behavior);
    // Stop ends isPlaying at once, even with particles still alive. A system that merely runs out,
    // as in the burst test, counts as playing until the last one is gone.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), clears ? 0 : before);
    Seconds(0.2f);
    // For the clearing case, less than 1 means none.
    EXPECT_LT(ps->particleCount(), clears ? 1 : before) << "no births after Stop";
    // Now 0.6 s after the stop, longer than the 0.5 s that any particle lives.
    Seconds(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();  // a new cycle
    EXPECT_NEAR(ps->time(), 0, 1e-6f);
    Seconds(0.5f);
    // 20 * 0.5 = 10, and the first of the new births, at 0.05 s, has not yet reached its lifetime.
    EXPECT_EQ(ps->particleCount(), 10);
    eng::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(Particles, PauseFreezesAndPlayResumes) {
  ParticleSystem* ps = NewSystem(10, 100);
  ps->main.startSpeed = 1;
  ps->Play();
  Seconds(1);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  // Kept as a copy, to compare with the pool after the pause.
  eng::Vec2 at = ps->particles()[0].position;
  Seconds(1);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_EQ(ps->particles()[0].position, at);
  // Play after Pause goes on from where it stood: 10 particles from before and 10 new ones.
  ps->Play();
  Seconds(1);
  EXPECT_EQ(ps->particleCount(), 20);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  // Clear empties the pool but leaves the system playing, unlike a stop that clears.
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(Particles, PrewarmStartsALoopAsIfACycleHadRun) {
  for (bool prewarm : {false, true}) {
    ParticleSystem* ps = NewSystem(10, 1);
    ps->main.duration = 1;
    ps->main.prewarm = prewarm;
    ps->Play();
    // No frame runs between Play and these checks, so the pre-warm has to happen inside Play. A 1
    // s cycle at 10 a second leaves births up to about 0.9 s old, and the tenth may or may not
    // have reached its end.
    if (prewarm) {
      EXPECT_GE(ps->particleCount(), 9);
      EXPECT_LE(ps->particleCount(), 10);
      EXPECT_GT(ps->particles()[0].age, 0.8f);
    } else {
      EXPECT_EQ(ps->particleCount(), 0);
    }
    eng::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(Particles, PlaysOnAwakeUnlessStoppedFirstAndRestartsWhenShownAgain) {
  auto* awake = eng::GameObject::Create("awake")->AddComponent<ParticleSystem>();
  awake->main.prewarm = true;
  auto* stopped = eng::GameObject::Create("stopped")->AddComponent<ParticleSystem>();
  // Stopped before its first frame, which cancels the start that playOnAwake would bring.
  stopped->Stop();
  Frames(1);
  EXPECT_TRUE(awake->isPlaying());
  EXPECT_FALSE(stopped->isPlaying());
  EXPECT_GT(awake->particleCount(), 0);

  // Hiding the object stops the system and drops its particles at once, and showing it starts over
  // with a new pre-warm. No frame runs in between, so both follow from SetActive itself.
  awake->gameObject()->SetActive(false);
  EXPECT_FALSE(awake->isPlaying());
  EXPECT_EQ(awake->particleCount(), 0);
  awake->gameObject()->SetActive(true);
  EXPECT_TRUE(awake->isPlaying());
  EXPECT_GT(awake->particleCount(), 0) << "pre-warmed again";
}

TEST_F(Particles, ControlCallsReachTheSystemsOfChildren) {
  ParticleSystem* parent = NewSystem(10);
  ParticleSystem* child = NewSystem(10, 100, "child", &parent->transform());
  ParticleSystem* grandchild = NewSystem(10, 100, "grandchild", &child->transform());
  parent->Play(false);
  EXPECT_FALSE(child->isPlaying());
  // The parent is already playing from the call above, yet this call must still be passed on to
  // the child and to the child's child.
  parent->Play();
  EXPECT_TRUE(child->isPlaying());
  EXPECT_TRUE(grandchild->isPlaying());
  Seconds(1);
  parent->Stop(true, eng::ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(grandchild->isPlaying());
  EXPECT_EQ(grandchild->particleCount(), 0);
}

TEST_F(Particles, UnscaledSystemsRunWhileTimeStandsStill) {
  ParticleSystem* scaled = NewSystem(10);
  ParticleSystem* unscaled = NewSystem(10);
  unscaled->main.useUnscaledTime = true;
  scaled->Play();
  unscaled->Play();
  eng::Time::SetTimeScale(0);
  Seconds(1);
  EXPECT_EQ(scaled->particleCount(), 0);
  EXPECT_EQ(unscaled->particleCount(), 10);
  // The time scale is static, not part of either system, so it is set back to 1 here.
  eng::Time::SetTimeScale(1);
}

TEST_F(Particles, ShapesPlaceAndAimTheirBirths) {
  using eng::ParticleShapeType;
  using eng::Vec2;
  struct Case {
    const char* name;
    eng::ParticleShape shape;
    // A plain function pointer is enough because the checks below capture nothing.
    bool (*fits)(Vec2 position, Vec2 velocity);
  };
  auto box = [] {
    eng::ParticleShape s;
    s.type = ParticleShapeType::Box;
    // The box is 4 wide around x = 1, so births lie from -1 to 3 across and from -1 to 1 up. The
    // angle of -90 sends them straight down.
    s.offset = {1, 0};
    s.boxSize = {4, 2};
    s.angle = -90;
    return s;
  };
  auto edge = [] {
    eng::ParticleShape s;
    s.type = ParticleShapeType::Circle;
    s.radius = 2;
    s.fromEdge = true;
    // Velocity points away from the centre. Its dot product with the position, divided by radius 2
    // at speed 1, is the cosine of the angle between them, so above 0.9999 means parallel.
    s.radial = true;
    return s;
  };
  auto arc = [] {
    eng::ParticleShape s;
    s.type = ParticleShapeType::Circle;
    // A quarter turn starting at the x axis, so both coordinates stay at or above zero, but for
    // rounding.
    s.arc = 90;
    return s;
  };
  auto cone = [] {
    eng::ParticleShape s;
    s.angle = 0;
    // The spread is the full opening, half to each side of the angle: 90 degrees allow 45 either
    // way, which the check writes as pi / 4.
    s.spread = 90;
    return s;
  };
  const Case cases[] = {
      {"box", box(),
       [](Vec2 p, Vec2 v) {
         return std::fabs(p.x - 1) <= 2 && std::fabs(p.y) <= 1 && std::fabs(v.x) < 1e-5f && v.y < 0;
       }},
      {"circle edge, radial", edge(),
       [](Vec2 p, Vec2 v) {
         return std::fabs(p.Length() - 2) < 1e-4f && (p.x * v.x + p.y * v.y) / 2 > 0.9999f;
       }},
      {"quarter disc", arc(),
       [](Vec2 p, Vec2) { return p.x >= -1e-5f && p.y >= -1e-5f && p.Length() <= 1 + 1e-5f; }},
      {"cone", cone(),
       [](Vec2 p, Vec2 v) {
         return p == Vec2{} && std::fabs(std::atan2(v.y, v.x)) <= eng::mathf::kPi / 4 + 1e-5f;
       }},
  };
  for (const Case& c : cases) {
    ParticleSystem* ps = NewSystem();
    // Speed 1 gives each particle a direction to test and makes the velocity a unit vector.
    ps->main.startSpeed = 1;
    ps->shape = c.shape;
    ps->Emit(200);
    ASSERT_EQ(ps->particleCount(), 200);
    // Misfits are counted and checked once, so a wrong shape gives one message and not up to 200.
    int misfits = 0;
    for (int i = 0; i < 200; ++i)
      if (!c.fits(ps->particles()[i].position, ps->particles()[i].velocity)) ++misfits;
    EXPECT_EQ(misfits, 0) << c.name;
    eng::DestroyImmediate(ps->gameObject());
  }
}

TEST_F(Particles, TheSameSeedGivesTheSameParticles) {
  auto run = [this](uint64_t seed) {
    // Seeded before the system is made, so whatever it draws from then on, at creation or later,
    // comes from the same sequence.
    eng::Random::Seed(seed);
    ParticleSystem* ps = NewSystem(40, 1);
    ps->main.startLifetime = {0.5f, 1};
    ps->main.startSpeed = {1, 3};
    ps->main.startSize = {0.5f, 2};
    ps->main.gravityModifier = 0.3f;
    ps->shape.type = eng::ParticleShapeType::Box;
    ps->shape.boxSize = {5, 1};
    ps->shape.spread = 60;
    ps->Play();
    // Longer than the longest lifetime of 1 s, so deaths and the reuse of their places are part of
    // what is compared.
    Seconds(1.5f);
    std::vector<float> values;
    for (int i = 0; i < ps->particleCount(); ++i) {
      const auto& p = ps->particles()[i];
      values.insert(values.end(), {p.position.x, p.position.y, p.velocity.x, p.size, p.age});
    }
    eng::DestroyImmediate(ps->gameObject());
    return values;
  };
  std::vector<float> first = run(42);
  EXPECT_FALSE(first.empty());
  // Compared for exact equality, float by float. The same order of draws and the same order in the
  // pool are both needed for this to hold.
  EXPECT_EQ(run(42), first);
  EXPECT_NE(run(43), first);
}

TEST(ValueCurves, GradientsAndCurvesRunStraightBetweenTheirKeys) {
  // The keys are given out of order on purpose of the check below: at 0.25 the colour must be
  // halfway between those of keys 0 and 0.5. Times before the first key or after the last take
  // that key's colour.
  eng::Gradient g{{1, {0, 0, 1, 0}}, {0, {1, 0, 0, 0}}, {0.5f, {0, 1, 0, 1}}};
  struct Case {
    float t;
    eng::Color color;
  };
  for (Case c :
       {Case{-1, {1, 0, 0, 0}}, Case{0.25f, {0.5f, 0.5f, 0, 0.5f}}, Case{0.5f, {0, 1, 0, 1}},
        Case{0.75f, {0, 0.5f, 0.5f, 0.5f}}, Case{2, {0, 0, 1, 0}}}) {
    eng::Color got = g.Evaluate(c.t);
    EXPECT_NEAR(got.r, c.color.r, 1e-5f) << c.t;
    EXPECT_NEAR(got.g, c.color.g, 1e-5f) << c.t;
    EXPECT_NEAR(got.b, c.color.b, 1e-5f) << c.t;
    EXPECT_NEAR(got.a, c.color.a, 1e-5f) << c.t;
  }
  // Without keys a gradient is white and a curve is 1, which leaves a colour or size multiplied by
  // them as it was.
  EXPECT_EQ(eng::Gradient().Evaluate(0.3f), eng::Color::White());

  eng::Curve curve{{0.2f, 2}, {1, 4}};
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 2);
  // 0.6 is halfway from 0.2 to 1, so the value is halfway from 2 to 4. Before the first key, at 0,
  // the curve holds 2.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.6f), 3);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 4);
  EXPECT_FLOAT_EQ(eng::Curve().Evaluate(0.5f), 1);
}

}  // namespace
