/*
 * Moves a float or a vector towards a target at constant speed and reports each value to an
 * observer. Create fixes the speed, the chained setters adjust the run, and a routine runner then
 * calls MoveNext once per step until it returns false. A float travels in the x component, so both
 * kinds share the same arrival and loop code.
 */
#include "framework/core/do_smooth_instruction.h"

#include <cmath>

#include "engine/core/time.h"

namespace Tesk {

std::shared_ptr<DoSmoothInstruction> DoSmoothInstruction::Create(float current, float target,
                                                                 float duration,
                                                                 Delegate<void(float)> observer) {
  auto m = std::make_shared<DoSmoothInstruction>();
  m->startValue = {current, 0, 0};
  m->target = {target, 0, 0};
  m->changeFloat = std::move(observer);
  if (duration > 0) {
    m->current = m->startValue;
    // Speed in units per second: going from 0 to 10 in 2 s gives 5.
    m->multiplier = std::fabs(target - current) / duration;
  } else {
    m->current = m->target;
  }
  return m;
}

std::shared_ptr<DoSmoothInstruction> DoSmoothInstruction::Create(eng::Vec3 current,
                                                                 eng::Vec3 target, float duration,
                                                                 Delegate<void(eng::Vec3)> observer) {
  auto m = std::make_shared<DoSmoothInstruction>();
  m->startValue = current;
  m->target = target;
  m->likeVector = true;
  m->changeVector = std::move(observer);
  if (duration > 0) {
    m->current = current;
    m->multiplier = (target - current).Length() / duration;
  } else {
    // Starting on the target makes an unlooped run report the target once and finish in its first
    // step.
    m->current = target;
  }
  return m;
}

DoSmoothInstruction& DoSmoothInstruction::OnComplete(Action c) {
  if (c) complete.push_back(std::move(c));
  return *this;
}

DoSmoothInstruction& DoSmoothInstruction::SetUnscaleTime(bool unscale) {
  unscaledTime = unscale;
  return *this;
}

DoSmoothInstruction& DoSmoothInstruction::SetLoop(int count, bool yoyo) {
  // Stores the repeats left after the first pass: 3 becomes 2, while 0 stays a single pass. A
  // negative count is never decremented, so it loops without end.
  loopCount = count > 0 ? count - 1 : count;
  likeYoyo = yoyo;
  return *this;
}

DoSmoothInstruction& DoSmoothInstruction::From() {
  std::swap(current, target);
  return *this;
}

bool DoSmoothInstruction::MoveNext() {
  if (multiplier != 0) {
    float dt = unscaledTime ? eng::Time::unscaledDeltaTime() : eng::Time::deltaTime();
    float step = dt * multiplier;
    if (likeVector)
      current = eng::mathf::MoveTowards(current, target, step);
    else
      current.x = eng::mathf::MoveTowards(current.x, target.x, step);
  }
  if (changeFloat) changeFloat(current.x);
  if (changeVector) changeVector(current);
  // The length is squared, so 1e-10 means a gap of about 0.00001 units. The observers have already
  // run, so they see the final value before the complete callbacks do.
  if ((current - target).SqrLength() >= 1e-10f) return true;
  if (loopCount == 0) {
    for (auto& c : complete) c();
    return false;
  }
  // Yoyo swaps the ends: after 0 to 10, the next pass runs from 10 to 0. Each direction uses up
  // one loop.
  if (likeYoyo) {
    target = startValue;
    startValue = current;
  } else {
    current = startValue;
  }
  if (loopCount > 0) --loopCount;
  return true;
}

}  // namespace Tesk
