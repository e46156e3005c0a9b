/*
 * Components that lead the player out of the game, and a view that reports when it is shown or
 * hidden. The link components hook their click to a button on their own object in Awake, and
 * choose the address by platform anew at each use. The external link view is registered with
 * OrderedViewsManager while it is enabled.
 */
#include "framework/platform_services/store_link.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "framework/core/tesk_settings.h"

namespace Tesk::AppStore {
namespace {

bool IsIos() { return eng::Application::platform() == eng::RuntimePlatform::IPhonePlayer; }

// A press of the object's button, when it has one, is a click of `link`.
template <class Link>
void ClickOnPress(Link* link) {
  if (auto* button = link->template GetComponent<eng::Button>())
    button->onClick.Add([handle = eng::Handle<Link>(link)] {
      // The listener holds a handle instead of the bare pointer, so a press after the link is gone
      // does nothing.
      if (Link* alive = handle.get()) alive->OnClick();
    });
}

}  // namespace

const std::string& OpenURL::address() const {
  return IsIos() && !overrideForIOS.empty() ? overrideForIOS : URL;
}

void OpenURL::OnClick() { eng::Application::OpenURL(address()); }

void OpenURL::Awake() { ClickOnPress(this); }

const std::string& OpenPolicyURL::address() const {
  const TeskSettingsData& s = TeskSettings::settings();
  if (openTermsOfUse) return IsIos() ? s.ios_terms_url : s.android_terms_url;
  return IsIos() ? s.ios_policy_url : s.android_policy_url;
}

void OpenPolicyURL::OnClick() {
  // Checked again although Start hides a link without an address, because the settings are read
  // anew on each call.
  if (!address().empty()) eng::Application::OpenURL(address());
}

void OpenPolicyURL::Awake() { ClickOnPress(this); }

void OpenPolicyURL::Start() {
  if (address().empty()) gameObject()->SetActive(false);
}

void ExternalLinkComponent::Show(bool visible) {
  if (visible)
    OnExternalLinkShow.Emit();
  else
    OnExternalLinkHide.Emit();
}

// Static views get their own order value, apart from the 0 of all others.
void ExternalLinkComponent::OnEnable() { OrderedViewsManager::AddView(this, is_static ? -100 : 0); }

void ExternalLinkComponent::OnDisable() { OrderedViewsManager::RemoveView(this); }

void ExternalLinkComponent::OnDestroy() { OrderedViewsManager::RemoveView(this); }

void UpdateAppButton::Awake() { gameObject()->SetActive(false); }

}  // namespace Tesk::AppStore
