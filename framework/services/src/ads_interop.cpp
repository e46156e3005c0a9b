/*
 * Keeps the shared ad state in one process-wide record and raises an event when part of it is set.
 * Each accessor goes through S(), which on first use registers the full-screen query with the
 * pause manager and reads the enabled kinds from the preferences. Only the enabled kinds are
 * stored; muting and ad visibility last as long as the record.
 */
#include "framework/services/ads_interop.h"

#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/pause_manager.h"

namespace Tesk::ADS::Core {
namespace {

struct State {
  bool initialised = false;
  SafeEventRef<void(AdTypeFlags)> enabledAdsChange;
  SafeEventRef<void(bool)> mutedSoundsChange;
  SafeEventRef<void(bool)> fullscreenAdVisibilityChanged;
  AdTypeFlags enabledAdsFlags = AdTypeFlags::None;
  bool muteSoundsField = false;
  bool fullscreenAdVisibleField = false;
  AdTypeFlags supportedAds = AdTypeFlags::None;
};

// The state, set up on first use: every kind supported, the enabled ones from the store.
State& S() {
  State& s = eng::ProcessState::Get<State>();
  if (!s.initialised) {
    // Set before the calls below, because InitAndGetAd comes back through S() and would otherwise
    // recurse without end.
    s.initialised = true;
    PauseManager::SetFullscreenAdQuery(&AdsInterop::isFullscreenAdVisible);
    AdsInterop::InitAndGetAd(AdTypeFlags::Everything);
  }
  return s;
}

}  // namespace

// The stored key wins over the deprecated one, which is read only when the newer is absent; with
// neither, the current kinds stay, or all supported ones if none are enabled. With every kind
// supported, a stored 2 gives 31 and a stored 0 gives None.
AdTypeFlags AdsInterop::InitAndGetAd(AdTypeFlags supported, AdTypeFlags) {
  State& s = S();
  s.supportedAds = supported;
  const AdTypeFlags before = s.enabledAdsFlags;
  AdTypeFlags result = before != AdTypeFlags::None ? before : supported;
  if (eng::Prefs::HasKey(enabledAdTypesInPrefs)) {
    // The stored number reads as on or off, not as a set.
    bool on = eng::Prefs::GetInt(enabledAdTypesInPrefs, int(supported)) != 0;
    result = on ? supported : AdTypeFlags::None;
  } else if (eng::Prefs::GetInt(deprecatedAdStateInPrefs, 0) != 0) {
    result = AdTypeFlags::None;
  }
  // Coming from None, the result is set quietly, with no store and no event; otherwise the setter
  // stores and announces a change.
  if (before != AdTypeFlags::None)
    set_enabledAds(result);
  else
    s.enabledAdsFlags = result;
  return result;
}

AdTypeFlags AdsInterop::supportedAds() { return S().supportedAds; }
AdTypeFlags AdsInterop::enabledAds() { return S().enabledAdsFlags; }

void AdsInterop::set_enabledAds(AdTypeFlags value) {
  State& s = S();
  // Masked before the comparison: with 3 supported, a value of 6 becomes 2, and asking for
  // unsupported kinds alone counts as None.
  value = value & s.supportedAds;
  if (value == s.enabledAdsFlags) return;
  eng::Prefs::SetInt(enabledAdTypesInPrefs, int(value));
  eng::Prefs::DeleteKey(deprecatedAdStateInPrefs);
  NextFrameCall::SavePrefs();
  // Updated before the event, so handlers that read enabledAds see the new value.
  s.enabledAdsFlags = value;
  s.enabledAdsChange.Invoke(value);
}

bool AdsInterop::muteSounds() { return S().muteSoundsField; }

void AdsInterop::set_muteSounds(bool value) {
  State& s = S();
  if (value == s.muteSoundsField) return;
  s.muteSoundsField = value;
  s.mutedSoundsChange.Invoke(value);
}

bool AdsInterop::isFullscreenAdVisible() { return S().fullscreenAdVisibleField; }

// No comparison with the old value: a repeated false is raised too, and a transition waiting for
// an ad takes it as the ad's end.
void AdsInterop::set_isFullscreenAdVisible(bool value) {
  State& s = S();
  s.fullscreenAdVisibleField = value;
  s.fullscreenAdVisibilityChanged.Invoke(value);
}

bool AdsInterop::AllowAdditionalAd() {
  // The editor is accepted alongside mobile platforms.
  return enabledAds() != AdTypeFlags::None &&
         (eng::Application::isEditor() || eng::Application::isMobilePlatform());
}

void AdsInterop::AddOnEnabledAdsChanged(Delegate<void(AdTypeFlags)> handler) {
  S().enabledAdsChange += std::move(handler);
}
void AdsInterop::RemoveOnEnabledAdsChanged(const Delegate<void(AdTypeFlags)>& handler) {
  S().enabledAdsChange -= handler;
}
void AdsInterop::AddOnMuteSoundsChanged(Delegate<void(bool)> handler) {
  S().mutedSoundsChange += std::move(handler);
}
void AdsInterop::RemoveOnMuteSoundsChanged(const Delegate<void(bool)>& handler) {
  S().mutedSoundsChange -= handler;
}
void AdsInterop::AddOnFullscreenAdVisibilityChanged(Delegate<void(bool)> handler) {
  S().fullscreenAdVisibilityChanged += std::move(handler);
}
// Needs the delegate that was added, which is why TransitionHandler keeps its own in ad_handler_.
void AdsInterop::RemoveOnFullscreenAdVisibilityChanged(const Delegate<void(bool)>& handler) {
  S().fullscreenAdVisibilityChanged -= handler;
}

}  // namespace Tesk::ADS::Core
