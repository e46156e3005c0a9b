// Every target the round can put up, at the extremes of its place and height, can be hit with
// one drag inside the kick area, in calm air and in the strongest wind either way. The shots
// are aimed on paper (constant gravity and wind) and then flown by the real playground.
// FIELDSHOT_REACH_REPORT=1 also prints, for each case, the range of drag lengths that hit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/gameplay/player_controller.h"
#include "game/gameplay/playground_controller.h"
#include "game/gameplay/target_controller.h"
#include "game/shell/get_screen.h"
#include "playground_scene.h"

namespace {

constexpr float kGravity = 9.81f;
constexpr float kRad = 3.14159265f / 180;

struct Screen {
  int width, height;
};

// Drag vectors (down point minus up point, world units) tried for one case.
struct Aim {
  float angle_deg;
  eng::Vec2 drag;
};

class ReachabilityTest : public test::PlaygroundSceneTest,
                         public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    width = GetParam().width;
    height = GetParam().height;
    with_window = false;
    PlaygroundSceneTest::SetUp();
    if (HasFatalFailure()) return;
    root->SetActive(true);
    Frames(1);
    pg = PlaygroundController::Instance();
    pc = PlayerController::Instance();
    eng::GameObject* area = eng::GameObject::Find("Kick area");
    ASSERT_TRUE(pg && pc && area);
    kick_area = area->GetComponent<eng::Collider2D>()->bounds();
    pg->Init();
    Frames(1);
  }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      pg->Process();
    }
  }

  // A fresh round with its target at x (world), stick scale k, and the given wind.
  void Stage(float x, float k, float wind) {
    pg->Release();
    pg->Init();
    TargetController* gates = pc->CurrentTargetController.get();
    ASSERT_TRUE(gates && gates->Can);
    gates->Can->GetComponent<eng::Rigidbody2D>()->set_isKinematic(true);
    gates->transform().SetPosition(eng::Vec3(x, GetScreen::bottom() + 1.5f, 0) + pc->offset);
    gates->LayOut(k);
    gates->SetOnArriveSettings();
    Step(30);  // the ball fades in and the can settles on its board
    pc->WindForce = wind;
  }

  // One drag from a fixed down point inside the kick area; whether the can was hit.
  bool Fly(eng::Vec2 drag) {
    const eng::Vec2 from{GetScreen::left() + 5, 0};
    const eng::Vec2 to = from - drag;
    for (eng::Vec2 p : {from, to}) {
      EXPECT_TRUE(kick_area.Contains(p)) << "outside the kick area: " << p.x << "," << p.y;
      EXPECT_TRUE(p.x > GetScreen::left() + 1 && p.y > GetScreen::bottom() + 1 &&
                  p.y < GetScreen::top() - 1)
          << "inside the screen's margin: " << p.x << "," << p.y;
    }
    pc->KickTouchDown(from);
    pc->KickTouchMove(to);
    pc->KickTouchUp(to);
    return FlyToTheEnd();
  }

  // How far above the can's centre (m) a ball launched at `velocity` from the spot passes,
  // under gravity and a constant horizontal acceleration; very low if it never gets there.
  static float PassHeight(eng::Vec2 velocity, eng::Vec2 to, float accel) {
    float t;
    if (std::abs(accel) < 1e-6f) {
      if (velocity.x <= 0) return -1e9f;
      t = to.x / velocity.x;
    } else {
      const float disc = velocity.x * velocity.x + 2 * accel * to.x;
      if (disc < 0) return -1e9f;  // blown back before it gets there
      t = (-velocity.x + std::sqrt(disc)) / accel;
      if (t < 0) return -1e9f;
    }
    return velocity.y * t - kGravity * t * t / 2 - to.y;
  }

  eng::Vec2 ToCan() const {
    return pc->CurrentTargetController->Can->transform().position().xy() - pc->BallPosition.xy();
  }
  float WindAccel(float wind) const { return wind / pc->CurrentBallBody->mass(); }

  // Drag mode: drags for the flight angles from 45 degrees outwards that pass the can on paper
  // within the longest drag counted.
  std::vector<Aim> Aims(float wind) const {
    const float mass = pc->CurrentBallBody->mass();
    std::vector<Aim> aims;
    for (float deg :
         {45.f, 40.f, 50.f, 35.f, 55.f, 30.f, 60.f, 25.f, 65.f, 20.f, 70.f, 15.f, 75.f, 10.f}) {
      const eng::Vec2 dir(std::cos(deg * kRad), std::sin(deg * kRad));
      auto above = [&](float v) { return PassHeight(dir * v, ToCan(), WindAccel(wind)); };
      float lo = 0.5f, hi = 60;
      if (above(hi) < 0 || above(lo) > 0) continue;
      for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) / 2;
        (above(mid) < 0 ? lo : hi) = mid;
      }
      const float length = hi * mass / pc->power;
      if (length <= pc->MaxDistance) aims.push_back({deg, dir * length});
    }
    return aims;
  }

  // Tap control: the kick's velocity for a held angle (degrees), one physics step of force.
  eng::Vec2 TapVelocity(float angle) const {
    const float dv = pc->PlayerForce * eng::Time::fixedDeltaTime() / pc->CurrentBallBody->mass();
    return eng::Vec2(1 - angle / 90, angle / 90) * dv;
  }

  // Tap control: the held angles whose paper flight passes the can's centre.
  std::vector<float> TapAngles(float wind) const {
    auto above = [&](float a) { return PassHeight(TapVelocity(a), ToCan(), WindAccel(wind)); };
    std::vector<float> roots;
    for (float a = 0; a < 90; a += 0.5f) {
      if ((above(a) < 0) == (above(a + 0.5f) < 0)) continue;
      float lo = a, hi = a + 0.5f;
      for (int i = 0; i < 30; ++i) {
        const float mid = (lo + hi) / 2;
        ((above(mid) < 0) == (above(lo) < 0) ? lo : hi) = mid;
      }
      roots.push_back(lo);
    }
    return roots;
  }

  // Tap control: a press and release on the kick area, held until `angle`.
  bool FlyTap(float angle) {
    pc->TapControl = true;
    const eng::Vec2 at{GetScreen::left() + 5, 0};
    pc->KickTouchDown(at);
    pc->KickTouchUp(at);
    pc->AngleArrow = angle;
    const bool hit = FlyToTheEnd();
    pc->TapControl = false;
    return hit;
  }

  bool FlyToTheEnd() {
    auto step = [&] { pg->Process(); };
    FramesUntil([&] { return pc->CanHit || pc->Reloading; }, 500, step);
    // A touch during the fade counts.
    return FramesUntil([&] { return pc->CanHit; }, 30, step);
  }

  // The extremes every test flies: targets stand at right - r for r in [1.5, right - 1]; posts
  // are drawn between 0.3 and 1.5 and lowered to two thirds after each miss, twice at most in
  // a three-ball round; the wind at both ends and still.
  struct Case {
    float x, k, wind;
  };
  std::vector<Case> Extremes() const {
    std::vector<Case> cases;
    for (float x : {1.0f, GetScreen::right() - 1.5f})
      for (float k : {0.3f * 4 / 9, 0.3f, 1.5f})
        for (float wind : {-pc->MaxWindForce, 0.f, pc->MaxWindForce}) cases.push_back({x, k, wind});
    return cases;
  }
  void Stage(const Case& c) { Stage(c.x, c.k, c.wind); }

  // From a hit at `at`, widens one `step` at a time each way while `hits` still hits, within
  // [lo, hi]: the window of the input that hits, staged afresh after every flight.
  template <class Hits>
  std::pair<float, float> HitWindow(const Case& c, float at, float step, float lo, float hi,
                                    Hits hits) {
    float low = at, high = at;
    while (low - step >= lo && hits(low - step)) {
      low -= step;
      Stage(c);
    }
    Stage(c);
    while (high + step <= hi && hits(high + step)) {
      high += step;
      Stage(c);
    }
    Stage(c);
    return {low, high};
  }

  PlaygroundController* pg = nullptr;
  PlayerController* pc = nullptr;
  eng::Bounds2D kick_area;
};

TEST_P(ReachabilityTest, EveryExtremeTargetCanBeHitInAnyWind) {
  const bool report = std::getenv("FIELDSHOT_REACH_REPORT") != nullptr;
  const float pixels_per_unit = float(height) / (2 * GetScreen::top());
  for (const Case& c : Extremes()) {
    const auto [x, k, wind] = c;
    Stage(c);
    if (HasFatalFailure()) return;
    std::optional<Aim> hit;
    float scale_hit = 1;
    for (const Aim& aim : Aims(wind)) {
      // The paper flight ignores the first moments without wind and the ball's size.
      for (float scale : {1.f, 0.99f, 1.01f, 0.98f, 1.02f, 0.97f, 1.03f, 0.96f, 1.04f}) {
        if (aim.drag.Length() * scale > pc->MaxDistance) continue;
        const bool ok = Fly(aim.drag * scale);
        Stage(c);
        if (ok) {
          hit = aim;
          scale_hit = scale;
          break;
        }
      }
      if (hit) break;
    }
    ASSERT_TRUE(hit) << "no drag hits the target at x " << x << ", scale " << k << ", wind "
                     << wind;
    const float length = hit->drag.Length() * scale_hit;
    std::printf(
        "reach %dx%d target x %5.2f post %4.2f wind %+4.1f: %2.0f deg, drag %5.1f px"
        " (%3.0f%% of the longest)",
        width, height, x, k, wind, hit->angle_deg, length * pixels_per_unit,
        100 * length / pc->MaxDistance);
    if (report) {
      // Widen from the hit one pixel of drag at a time until a shot misses.
      const eng::Vec2 dir = hit->drag / hit->drag.Length();
      const float step = 1 / pixels_per_unit;
      auto [low, high] =
          HitWindow(c, length, step, 1e-6f, pc->MaxDistance, [&](float d) { return Fly(dir * d); });
      std::printf(", hits from %5.1f to %5.1f px", low * pixels_per_unit, high * pixels_per_unit);
    }
    std::printf("\n");
  }
}

TEST_P(ReachabilityTest, EveryExtremeTargetCanBeHitWithTapControlInAnyWind) {
  const bool report = std::getenv("FIELDSHOT_REACH_REPORT") != nullptr;
  for (const Case& c : Extremes()) {
    const auto [x, k, wind] = c;
    Stage(c);
    if (HasFatalFailure()) return;
    std::optional<float> hit;
    for (float root : TapAngles(wind)) {
      // The paper flight ignores the ball's size and the board in its way.
      for (int i = 0; i <= 24; ++i) {
        const float d = (i % 2 ? -0.25f : 0.25f) * float((i + 1) / 2);
        const bool ok = FlyTap(root + d);
        Stage(c);
        if (ok) {
          hit = root + d;
          break;
        }
      }
      if (hit) break;
    }
    ASSERT_TRUE(hit) << "no held angle hits the target at x " << x << ", scale " << k << ", wind "
                     << wind;
    std::printf("tap %dx%d target x %5.2f post %4.2f wind %+4.1f: held to %4.1f deg", width, height,
                x, k, wind, *hit);
    if (report) {
      // Widen from the hit a quarter of a degree at a time until a shot misses.
      auto [low, high] =
          HitWindow(c, *hit, 0.25f, 1e-6f, 89.99f, [&](float angle) { return FlyTap(angle); });
      std::printf(", hits from %4.1f to %4.1f deg, a release within %3.0f ms", low, high,
                  1000 * (high - low + 0.25f) / pc->GainSpeed);
    }
    std::printf("\n");
  }
}

// A 16:9 phone, and a wide 19.5:9 phone whose farthest targets stand farthest away.
INSTANTIATE_TEST_SUITE_P(Screens, ReachabilityTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1560, 720}));

}  // namespace
