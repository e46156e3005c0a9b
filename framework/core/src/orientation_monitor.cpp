#include "framework/core/orientation_monitor.h"

namespace Tesk {

using eng::ScreenOrientation;

bool OrientationMonitor::MayRotateBothWays() {
  bool landscape =
      allowed_ & (Bit(ScreenOrientation::LandscapeLeft) | Bit(ScreenOrientation::LandscapeRight));
  bool portrait =
      allowed_ & (Bit(ScreenOrientation::Portrait) | Bit(ScreenOrientation::PortraitUpsideDown));
  return landscape && portrait;
}

bool OrientationMonitor::CheckLandscapeOrientation() {
  ScreenOrientation o = eng::Screen::orientation();
  return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

void OrientationMonitor::AddOnOrientationChanged(ChangedHandler handler) {
  if (!MayRotateBothWays()) return;
  CheckAgent();
  Instance()->set_enabled(true);
  changed_ += std::move(handler);
}

void OrientationMonitor::RemoveOnOrientationChanged(const ChangedHandler& handler) {
  changed_ -= handler;
  if (!changed_ && Instance()) Instance()->set_enabled(false);
}

bool OrientationMonitor::IsLandscape() {
  CheckAgent();
  OrientationMonitor* agent = Instance();
  // With no one listening the agent does not poll, so the answer is taken now.
  if (!changed_) agent->landscape = CheckLandscapeOrientation();
  return agent->landscape;
}

void OrientationMonitor::AgentAwake() {
  landscape = CheckLandscapeOrientation();
  if (!changed_) set_enabled(false);
}

void OrientationMonitor::Update() {
  if (!changed_) return;
  if (CheckLandscapeOrientation() == landscape) return;
  landscape = !landscape;
  changed_.Invoke();
}

}  // namespace Tesk
