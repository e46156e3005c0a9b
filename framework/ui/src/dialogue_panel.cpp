#include "framework/ui/dialogue_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/pointer_click_handler.h"

namespace Tesk {

void DialoguePanel::Awake() { ListenToBlocker(); }

void DialoguePanel::Start() {
  // Code that builds the panel sets the blocker after the creation step.
  if (isActiveAndEnabled()) ListenToBlocker();
  // A panel laid out visible starts hidden. One that code showed or hid already keeps that,
  // laid out again when its parts were not yet set then.
  if (!asked_)
    ShowPanel(false, false);
  else if (!laid_out_ && !show_tween_.IsActive())
    NoTweenAction(panel_visible_);
}

void DialoguePanel::OnEnable() { ListenToBlocker(); }

void DialoguePanel::ListenToBlocker() {
  eng::GameObject* catcher = blocker.get();
  if (!blocker_handler_ && catcher) {
    PointerClickHandler* handler = catcher->GetComponent<PointerClickHandler>();
    blocker_handler_ = handler ? handler : catcher->AddComponent<PointerClickHandler>();
  }
  PointerClickHandler* handler = blocker_handler_.get();
  if (!handler || blocker_subscription_ || !isActiveAndEnabled()) return;
  blocker_subscription_ = handler->click.Add([this](eng::PointerEventData&) {
    // A tap that opened the panel, or lands during its animation, must not close it.
    if (eng::Time::unscaledTime() > time_allow_blocker_) OnBlockerClick();
  });
}

void DialoguePanel::OnDisable() {
  if (PointerClickHandler* handler = blocker_handler_.get())
    handler->click.Remove(blocker_subscription_);
  blocker_subscription_ = 0;
  Unregister();
}

void DialoguePanel::OnDestroy() {
  show_tween_.Kill();
  Unregister();
}

void DialoguePanel::OnBlockerClick() { ShowPanel(false); }

void DialoguePanel::ShowPanel(bool show, bool use_tween) {
  asked_ = true;
  panel_visible_ = show;
  time_allow_blocker_ = eng::Time::unscaledTime() + anim_duration + eng::Time::unscaledDeltaTime();
  show_tween_.Kill();
  if (!use_tween) {
    NoTweenAction(show);
  } else if (show) {
    Register();
    ActivatePanelObjects(true);
    TweenAnimation(true, nullptr);
  } else {
    eng::Handle<DialoguePanel> self = this;
    TweenAnimation(false, [self] {
      if (DialoguePanel* p = self.get()) {
        p->Unregister();
        p->ActivatePanelObjects(false);
      }
    });
  }
}

void DialoguePanel::TweenAnimation(bool show, std::function<void()> complete) {
  eng::RectTransform* body = panel.get();
  if (!body) {
    if (complete) complete();
    return;
  }
  show_tween_ = eng::Tweens::Scale(body->transform(), show ? 1.f : 0.f, anim_duration);
  show_tween_.SetUpdate(eng::TweenClock::Unscaled);
  if (complete) show_tween_.OnComplete(std::move(complete));
}

void DialoguePanel::PlayAnimation() {
  if (show_tween_.IsActive()) show_tween_.Play();
}

void DialoguePanel::NoTweenAction(bool show) {
  if (eng::RectTransform* body = panel.get())
    body->transform().SetLocalScale(show ? eng::Vec3{1, 1, 1} : eng::Vec3{0, 0, 0});
  if (show)
    Register();
  else
    Unregister();
  ActivatePanelObjects(show);
}

void DialoguePanel::ActivatePanelObjects(bool show) {
  eng::RectTransform* body = panel.get();
  eng::GameObject* catcher = blocker.get();
  if (body) body->gameObject()->SetActive(show);
  if (catcher) catcher->SetActive(show);
  laid_out_ = laid_out_ || body || catcher;
  OnVisibleChanged.Emit(show);
}

void DialoguePanel::OnVisibilityChanged(bool visible) {
  if (!disable_on_overlap_view)
    ActivatePanelObjects(visible);
  else if (!visible && panel_visible_)
    ShowPanel(false);
}

void DialoguePanel::Register() {
  if (contains_external_links) OrderedViewsManager::AddView(this, order_of_view);
}

// Whatever the flag says now: it may have changed while the panel was listed.
void DialoguePanel::Unregister() { OrderedViewsManager::RemoveView(this); }

}  // namespace Tesk
