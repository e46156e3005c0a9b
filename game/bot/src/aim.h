// The bot's aim: the drag that sends the ball from its spot to a point, under gravity and a
// wind that starts a few steps after the kick, worked out step by step as the physics steps.
#pragma once

#include "engine/core/math.h"

namespace bot {

struct AimInput {
  eng::Vec2 from, to;        // the ball's spot and the point to pass through, world units
  float wind = 0;            // newtons along x, from wind_delay_steps steps after the kick
  int wind_delay_steps = 0;  // steps of flight without the wind
  float mass = 1;            // kg
  float power = 1;           // impulse (N s) per world unit of drag
  float max_drag = 1;        // the longest drag counted, world units
  float step = 0.02f;        // seconds of one physics step
  float gravity = -9.81f;    // m/s² along y, the body's gravity scale included
  // How much faster than the slowest shot that reaches the point: above 1 flattens the flight.
  float speed_margin = 1.0f;
};

struct Aim {
  eng::Vec2 drag;          // from the touch-down point back to the release point, world units
  int steps = 0;           // physics steps from the kick to the point
  bool reachable = false;  // false: the longest drag falls short, and drag is that drag
};

// The drag (start minus end of the finger's path) whose kick passes through `to`.
Aim AimAt(const AimInput& in);

}  // namespace bot
