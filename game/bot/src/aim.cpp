#include "aim.h"

#include <algorithm>
#include <cmath>

namespace bot {
namespace {

constexpr int kMaxSteps = 400;  // 8 s of flight: longer shots are never wanted

// The sum over steps 1..n of the velocity gained by a constant acceleration from step k + 1
// on, in units of acceleration × step²: the drift that acceleration adds to the position.
float Drift(int n, int k) {
  const int m = n - k;
  return m > 0 ? 0.5f * float(m) * float(m + 1) : 0;
}

// The launch velocity that reaches `in.to` in exactly n steps.
eng::Vec2 VelocityFor(const AimInput& in, int n) {
  const float h = in.step, t = float(n) * h;
  const float wind_x = in.wind / in.mass * h * h * Drift(n, in.wind_delay_steps);
  const float fall_y = in.gravity * h * h * Drift(n, 0);
  return {(in.to.x - in.from.x - wind_x) / t, (in.to.y - in.from.y - fall_y) / t};
}

}  // namespace

Aim AimAt(const AimInput& in) {
  Aim aim;
  if (in.mass <= 0 || in.power <= 0 || in.step <= 0) return aim;
  const float max_speed = in.max_drag * in.power / in.mass;
  // The flight time of the slowest shot; shorter flights are faster and flatter.
  int slowest = 1;
  float slowest_speed = VelocityFor(in, 1).Length();
  for (int n = 2; n <= kMaxSteps; ++n) {
    const float s = VelocityFor(in, n).Length();
    if (s < slowest_speed) {
      slowest_speed = s;
      slowest = n;
    }
  }
  eng::Vec2 v = VelocityFor(in, slowest);
  aim.steps = slowest;
  aim.reachable = slowest_speed <= max_speed;
  if (aim.reachable) {
    const float wanted = std::min(slowest_speed * in.speed_margin, max_speed * 0.97f);
    for (int n = 1; n < slowest; ++n) {
      const eng::Vec2 fast = VelocityFor(in, n);
      if (fast.Length() <= wanted) {
        v = fast;
        aim.steps = n;
        break;
      }
    }
  } else if (slowest_speed > 0) {
    v = v * (max_speed / slowest_speed);
  }
  aim.drag = v * (in.mass / in.power);
  return aim;
}

}  // namespace bot
