// The bot's aim: a kick with the drag it gives, stepped by the engine's own physics, passes
// through the point aimed at, wind or no wind.
#include "aim.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/engine_fixture.h"

namespace {

bot::AimInput Shot(eng::Vec2 to, float wind) {
  bot::AimInput in;
  in.from = {-5, -3};
  in.to = to;
  in.wind = wind;
  in.wind_delay_steps = 6;
  in.mass = 3;
  in.power = 16.5f;
  in.max_drag = 3;
  return in;
}

class AimTest : public test::EngineTest {
 protected:
  // Kicks a ball with the aim's drag and steps the physics to the aim's step count, pushing
  // with the wind once its delay is over. Returns where the ball is then.
  eng::Vec2 Fly(const bot::AimInput& in, const bot::Aim& aim) {
    auto* go = eng::GameObject::Create("Ball");
    go->transform().SetPosition({in.from.x, in.from.y, 0});
    go->AddComponent<eng::CircleCollider2D>()->set_radius(0.1f);
    auto* body = go->AddComponent<eng::Rigidbody2D>();
    body->set_mass(in.mass);
    body->AddForce(aim.drag * in.power, eng::ForceMode2D::Impulse);
    for (int i = 1; i <= aim.steps; ++i) {
      if (i > in.wind_delay_steps) body->AddForce({in.wind, 0});
      eng::Physics2D::Simulate(in.step);
    }
    return body->position();
  }
};

TEST_F(AimTest, TheKickPassesThroughThePointAimedAt) {
  const struct {
    eng::Vec2 to;
    float wind;
  } cases[] = {{{3, -0.7f}, 0}, {{1.2f, -0.7f}, 1.9f}, {{7, 2}, 4.5f},
               {{7, 2}, -4.9f}, {{1, 2.7f}, -5},       {{5.6f, -1.6f}, 4.9f}};
  for (const auto& c : cases) {
    const bot::AimInput in = Shot(c.to, c.wind);
    const bot::Aim aim = bot::AimAt(in);
    ASSERT_TRUE(aim.reachable);
    EXPECT_LE(aim.drag.Length(), in.max_drag);
    EXPECT_GT(aim.drag.x, 0);  // forward and up: a pull back and down
    EXPECT_GT(aim.drag.y, 0);
    const eng::Vec2 at = Fly(in, aim);
    EXPECT_NEAR(at.x, c.to.x, 0.02f) << c.to.x << "," << c.to.y << " wind " << c.wind;
    EXPECT_NEAR(at.y, c.to.y, 0.02f) << c.to.x << "," << c.to.y << " wind " << c.wind;
  }
}

TEST_F(AimTest, APointOutOfReachGivesTheLongestDrag) {
  bot::AimInput in = Shot({60, 5}, -5);
  const bot::Aim aim = bot::AimAt(in);
  EXPECT_FALSE(aim.reachable);
  EXPECT_NEAR(aim.drag.Length(), in.max_drag, 1e-4f);
  in.mass = 0;  // nothing to aim with
  EXPECT_FALSE(bot::AimAt(in).reachable);
  EXPECT_EQ(bot::AimAt(in).drag.Length(), 0);
}

}  // namespace
