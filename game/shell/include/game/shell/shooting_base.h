// The shooting logic as the kick area sees it: the touch phases of an aim and the control mode
// that the menu chooses. The playground's shooting logic derives from it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "game/shell/live_instance.h"

class ShootingBase : public eng::Component {
 public:
  // The shooting logic of the loaded scene; null when there is none.
  static ShootingBase* Current() { return LiveInstance<ShootingBase>::Get(); }

  // Tap control: holding sweeps an angle, releasing kicks at it. Set by the menu.
  bool TapControl = false;
  // The field's virtual scroll position (world units) during a reload after a hit, 0 between
  // reloads; the parallax background moves its planes by its changes.
  float CamPosX = 0;

  // Called by a Kick button after its own focus and sprite handling, with world points.
  virtual void KickTouchDown(eng::Vec2 point) { (void)point; }
  virtual void KickTouchMove(eng::Vec2 point) { (void)point; }
  // Only while the button still held focus, whether or not the finger ended inside it.
  virtual void KickTouchUp(eng::Vec2 point) { (void)point; }
  // The system took the touch away: an aim in progress ends without a kick.
  virtual void KickTouchCancel() {}

 protected:
  ShootingBase() = default;

 private:
  LiveInstance<ShootingBase> current_{this};
};
