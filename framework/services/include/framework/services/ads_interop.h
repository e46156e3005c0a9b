// The state the application shares with an advertising module: the ad kinds supported and
// enabled (stored), whether sounds are muted, and whether a full-screen ad is on screen,
// each with its event. This product has no advertising module, so no full-screen ad ever
// shows; the state is still kept, stored and announced.
#pragma once

#include "framework/core/safe_event.h"
#include "framework/services/ad_type_flags.h"

namespace Tesk::ADS::Core {

class AdsInterop {
 public:
  static constexpr const char* deprecatedAdStateInPrefs = "AdmobDisabled";
  static constexpr const char* enabledAdTypesInPrefs = "typesadsavailable";

  // Records the supported kinds and works out the enabled ones from the preferences.
  // `minimumAds` is accepted and not used.
  static AdTypeFlags InitAndGetAd(AdTypeFlags supported,
                                  AdTypeFlags minimumAds = AdTypeFlags::None);

  static AdTypeFlags supportedAds();
  static AdTypeFlags minimumAds() { return AdTypeFlags::None; }
  static AdTypeFlags enabledAds();
  // Keeps the supported kinds only; a change is stored, saved next frame and announced.
  static void set_enabledAds(AdTypeFlags value);
  static bool muteSounds();
  static void set_muteSounds(bool value);  // a change is announced
  static bool isFullscreenAdVisible();
  static void set_isFullscreenAdVisible(bool value);  // always announced
  // Ads may be shown on top of the game: some kind is enabled and this is a phone or tablet.
  static bool AllowAdditionalAd();

  static void AddOnEnabledAdsChanged(Delegate<void(AdTypeFlags)> handler);
  static void RemoveOnEnabledAdsChanged(const Delegate<void(AdTypeFlags)>& handler);
  static void AddOnMuteSoundsChanged(Delegate<void(bool)> handler);
  static void RemoveOnMuteSoundsChanged(const Delegate<void(bool)>& handler);
  static void AddOnFullscreenAdVisibilityChanged(Delegate<void(bool)> handler);
  static void RemoveOnFullscreenAdVisibilityChanged(const Delegate<void(bool)>& handler);
};

}  // namespace Tesk::ADS::Core
