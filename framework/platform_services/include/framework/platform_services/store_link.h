// Components that open web pages and the store: a plain link, the policy pages of the
// settings, an external link that takes part in the ordered views, and the update button
// (hidden: this product never offers an update).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "framework/ui/ordered_views_manager.h"

namespace Tesk::AppStore {

// Opens its address when its object's button is pressed (or OnClick is called).
class OpenURL : public eng::Component {
 public:
  std::string URL = "https://fieldshot.example/";
  std::string overrideForIOS;  // opened instead on iOS when not empty

  // The address for the platform the program runs as.
  const std::string& address() const;
  void OnClick();

 protected:
  void Awake() override;
};

// Opens the privacy-policy page of the settings, or the terms of use, for the platform; an
// object whose page is not set hides itself.
class OpenPolicyURL : public eng::Component {
 public:
  bool openTermsOfUse = false;

  const std::string& address() const;
  void OnClick();

 protected:
  void Awake() override;
  void Start() override;
};

// A link view the ordered views show and hide: listed at order -100 when `is_static`, else on
// top, while it is enabled.
class ExternalLinkComponent : public eng::Component, public IOrderedView {
 public:
  bool is_static = false;
  eng::Signal<> OnExternalLinkShow;
  eng::Signal<> OnExternalLinkHide;

  void Show(bool visible);
  void OnVisibilityChanged(bool visible) override { Show(visible); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

// Hides its object as soon as it is made.
class UpdateAppButton : public eng::Component {
 protected:
  void Awake() override;
};

}  // namespace Tesk::AppStore
