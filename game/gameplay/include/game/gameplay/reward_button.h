// The win screen's reward button: pulses to draw the eye and, when a rewarded video has been
// watched, doubles the round's coins. It hides when no advertising module offers rewarded
// videos, so nothing then calls its handlers.
#pragma once

#include "engine/core/component.h"
#include "engine/tween/tween.h"

class RewardButton final : public eng::Component {
 public:
  eng::Tween twn;  // the running pulse

  // Rewarded videos can be shown in this build.
  static bool RewardAvailable();

  void AnimationBttn();
  void RewardedVideoShow();
  void RewardedVideoComplete();
  void RewardedVideoClosed() {}
  // Credits the round's coins a second time; once per round however often it is called.
  void DoubleCoins();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int rewarded_round_ = -1;  // the finished-round count last rewarded
};
