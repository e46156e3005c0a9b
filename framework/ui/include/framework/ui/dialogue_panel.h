// An animated panel placed in a scene: a body that scales in and out over `anim_duration`
// seconds of unscaled time, in front of a full-screen blocker whose click hides it. Every
// dialogue panel starts hidden on its first frame and is shown only by code.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/tween/tween.h"
#include "framework/ui/ordered_views_manager.h"
#include "framework/ui/pointer_click_handler.h"

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

namespace Tesk {

class DialoguePanel : public eng::Component, public IOrderedView {
 public:
  eng::Signal<bool> OnVisibleChanged;  // raised as the body and blocker are shown or hidden

  eng::Handle<eng::RectTransform> panel;  // the body, scaled in and out
  eng::Handle<eng::GameObject> blocker;   // the full-screen click catcher behind the body
  float anim_duration = 0.2f;             // seconds of unscaled time
  // Listed with the ordered views while visible, at `order_of_view`.
  bool contains_external_links = false;
  // Another ordered view covering it hides it.
  bool disable_on_overlap_view = true;
  int32_t order_of_view = 0;

  bool isVisible() const { return panel_visible_; }
  PointerClickHandler* blockerHandler() const { return blocker_handler_.get(); }
  // Unscaled time before which blocker clicks are ignored.
  float timeAllowBlocker() const { return time_allow_blocker_; }

  virtual void ShowPanel(bool show, bool use_tween = true);
  void TogglePanel() { ShowPanel(!panel_visible_); }
  void OpenSettingsPanel() { TogglePanel(); }

  void OnVisibilityChanged(bool visible) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  virtual void OnBlockerClick();
  // Scales the body to 1 or 0, then calls `complete`.
  virtual void TweenAnimation(bool show, std::function<void()> complete);
  virtual void NoTweenAction(bool show);
  virtual void ActivatePanelObjects(bool show);
  // Plays the scale animation on when something paused it.
  void PlayAnimation();

 private:
  // Finds or adds the click handler on the blocker, and listens to it while enabled.
  void ListenToBlocker();
  void Register();
  void Unregister();

  bool panel_visible_ = false;
  bool asked_ = false;     // a show or hide came before the first frame
  bool laid_out_ = false;  // a show or hide reached the body or the blocker
  eng::Handle<PointerClickHandler> blocker_handler_;
  int blocker_subscription_ = 0;
  float time_allow_blocker_ = 0;
  eng::Tween show_tween_;
};

}  // namespace Tesk
