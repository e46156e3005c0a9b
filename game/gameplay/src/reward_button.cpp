#include "game/gameplay/reward_button.h"

#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "framework/services/ads_interop.h"
#include "game/gameplay/playground_controller.h"
#include "saturating_add.h"

using Tesk::ADS::AdTypeFlags;

// The product ships no advertising module: nothing could play the video, whatever kinds the
// shared ads state lists as supported.
constexpr bool kAdvertisingModule = false;

bool RewardButton::RewardAvailable() {
  return kAdvertisingModule &&
         (Tesk::ADS::Core::AdsInterop::enabledAds() & AdTypeFlags::Rewarded) != AdTypeFlags::None;
}

void RewardButton::Start() {
  if (!RewardAvailable()) gameObject()->SetActive(false);
}

void RewardButton::OnDestroy() { twn.Kill(); }

void RewardButton::AnimationBttn() {
  twn.Kill();
  twn = eng::Tweens::Scale(transform(), 1.2f, 1).SetLoops(-1, eng::LoopType::Yoyo);
}

void RewardButton::RewardedVideoShow() {
  if (!twn.IsActive()) return;
  twn.Kill();
  transform().SetLocalScale({1, 1, 1});
}

void RewardButton::RewardedVideoComplete() { DoubleCoins(); }

void RewardButton::DoubleCoins() {
  auto* pg = PlaygroundController::Instance();
  if (!pg) return;
  // An advertising bridge may report one completion more than once.
  const int round = PlaygroundController::RoundsFinished();
  if (rewarded_round_ == round) return;
  rewarded_round_ = round;
  const int c = pg->CoinsInt;
  eng::Prefs::SetInt("Coins", SaturatingAdd(eng::Prefs::GetInt("Coins", 0), c));
  eng::Prefs::Save();
  pg->CoinsInt = SaturatingAdd(c, c);
  pg->CountWinNumbers(0, c);
}
