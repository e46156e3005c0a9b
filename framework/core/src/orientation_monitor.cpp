/*
 * Tells whether the screen is in landscape and raises an event when that changes. An agent
 * component compares the current state with the remembered one on each update, but only while
 * someone listens; otherwise IsLandscape reads the screen directly.
 */
#include "framework/core/orientation_monitor.h"

#include "engine/core/process_state.h"

namespace Tesk {

using eng::ScreenOrientation;

namespace {

struct State {
  SafeEventRef<void()> changed;
  uint32_t allowed = OrientationMonitor::kAllOrientations;
};

State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

void OrientationMonitor::SetAllowedOrientations(uint32_t mask) { S().allowed = mask; }

// Needs at least one orientation of each kind: Portrait with LandscapeLeft is enough, but the two
// portrait ones together are not.
bool OrientationMonitor::MayRotateBothWays() {
  uint32_t allowed = S().allowed;
  bool landscape =
      allowed & (Bit(ScreenOrientation::LandscapeLeft) | Bit(ScreenOrientation::LandscapeRight));
  bool portrait =
      allowed & (Bit(ScreenOrientation::Portrait) | Bit(ScreenOrientation::PortraitUpsideDown));
  return landscape && portrait;
}

bool OrientationMonitor::CheckLandscapeOrientation() {
  ScreenOrientation o = eng::Screen::orientation();
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

void OrientationMonitor::AddOnOrientationChanged(ChangedHandler handler) {
  // The handler is dropped when the screen cannot turn between the two kinds, so the allowed mask
  // must be set before subscribing.
  if (!MayRotateBothWays()) return;
  CheckAgent();
  // An agent just made by CheckAgent has disabled itself for want of listeners.
  Instance()->set_enabled(true);
  S().changed += std::move(handler);
}

void OrientationMonitor::RemoveOnOrientationChanged(const ChangedHandler& handler) {
  State& s = S();
  s.changed -= handler;
  if (!s.changed && Instance()) Instance()->set_enabled(false);
}

bool OrientationMonitor::IsLandscape() {
  CheckAgent();
  OrientationMonitor* agent = Instance();
  // With no one listening the agent does not poll, so the answer is taken now.
  if (!S().changed) agent->landscape = CheckLandscapeOrientation();
  return agent->landscape;
}

void OrientationMonitor::AgentAwake() {
  landscape = CheckLandscapeOrientation();
  if (!S().changed) set_enabled(false);
}

void OrientationMonitor::Update() {
  State& s = S();
  if (!s.changed) return;
  if (CheckLandscapeOrientation() == landscape) return;
  // Updated before the event, so a handler that asks IsLandscape gets the new answer.
  landscape = !landscape;
  s.changed.Invoke();
}

}  // namespace Tesk
