// The ball panel: opens over the playground where it allows it, stops play while open, and on
// closing brings back the field without letting a stale release kick.
#pragma once

#include "engine/core/component.h"
#include "game/shell/live_instance.h"

class BallsPanel final : public eng::Component {
 public:
  static BallsPanel* Instance() { return LiveInstance<BallsPanel>::Get(); }
  bool isVisible = false;
  float hidden_y = 700;  // local y while closed

  void Show();
  void Hide();

 protected:
  void OnDestroy() override;

 private:
  void SetVisible(bool visible);
  LiveInstance<BallsPanel> live_{this};
};
