/*
 * Opens message panels from a template, fills them through chained setters and closes them with an
 * animation or a fade. Show makes a panel current and counts it as open; HideMessage marks it
 * disposed, takes it out of both at once and destroys its object a little later. Several panels
 * can be open together, but only one is current, and the static Hide acts on that one. Without a
 * template Show still returns a panel, on which the setters do nothing, so callers can chain
 * without a test.
 */
#include "framework/ui/warning_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/core/agent_object.h"
#include "framework/core/catched_exception.h"
#include "framework/core/delayed_call_handler.h"
#include "framework/core/do_smooth_instruction.h"
#include "framework/core/service_container.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui/endless_rotation.h"

namespace Tesk {
namespace {

// Must stay longer than kFadeOutSeconds, or the panel would vanish in the middle of its fade.
constexpr float kDestroyDelay = 0.5f;     // seconds of unscaled time from hide to destroy
constexpr float kFadeOutSeconds = 0.25f;  // the look of hiding when there is no animator
constexpr float kBlinkSeconds = 1;
constexpr float kBlinkLowAlpha = 0.25f;
constexpr float kEndlessPeriod = 2;  // seconds of unscaled time to fill and empty once

// The two differ once a second panel opens over the first: `open` is then 2, while `current` holds
// the newer one.
struct State {
  eng::Handle<WarningPanel> current;
  int open = 0;  // panels shown, with a template, and not yet hiding
};
State& S() { return eng::ProcessState::Get<State>(); }

// Activates an optional part of the panel and the groups it sits in (a row of buttons).
void ShowPart(eng::GameObject* part, const eng::GameObject* panel) {
  // The walk ends below the panel, whose own object is switched by OnVisibilityChanged.
  for (eng::Transform* t = &part->transform(); t && t->gameObject() != panel; t = t->parent())
    if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
}

void ShowText(const eng::Handle<eng::Text>& handle, std::string_view text,
              const eng::GameObject* panel) {
  if (eng::Text* t = handle.get()) {
    ShowPart(t->gameObject(), panel);
    t->text = std::string(text);
  }
}

// Unlike ShowText, leaves hidden parts hidden, so a caption can be set before its button is shown.
void SetText(const eng::Handle<eng::Text>& handle, std::string_view text) {
  if (eng::Text* t = handle.get()) t->text = std::string(text);
}

// Lays the row holding `part` out from the right for a right-to-left reader.
void OrderRowForReading(const eng::Component* part, bool right_to_left) {
  // A part without a parent, or in a row without a horizontal layout, is left as it is.
  eng::Transform* row = part ? part->transform().parent() : nullptr;
  auto* line = row ? row->gameObject()->GetComponent<eng::HorizontalLayoutGroup>() : nullptr;
  if (line) line->reverseArrangement = right_to_left;
}

// A right-to-left reader meets the accept button first on the right, and the check box
// before its caption.
void OrderButtonsForReading(const WarningPanel& panel) {
  Languages::Language lang = LocalizationManager::GetLanguage();
  bool right_to_left = lang == Languages::Language::Arabic || lang == Languages::Language::Hebrew;
  OrderRowForReading(panel.accept_button.get(), right_to_left);
  OrderRowForReading(panel.toggle.get(), right_to_left);
  if (eng::Text* caption = panel.toggle_text.get())
    caption->alignment = right_to_left ? eng::TextAnchor::MiddleRight : eng::TextAnchor::MiddleLeft;
}

}  // namespace

bool WarningPanel::IsShown() { return current() != nullptr; }

// Also true when the open panels are no longer current, where IsShown is false.
bool WarningPanel::AnyOpen() { return S().open > 0; }

// A closing panel is not current, even while its object still exists.
WarningPanel* WarningPanel::current() {
  WarningPanel* panel = S().current.get();
  return panel && !panel->disposed_ ? panel : nullptr;
}

WarningPanel* WarningPanel::Show(bool layer_above_fade, bool isOrderedView) {
  S().current.reset();  // the earlier panel stays open and keeps working
  eng::GameObject* go = ServiceContainer::InstantiateUI(template_path, !layer_above_fade);
  WarningPanel* panel = go ? go->GetComponent<WarningPanel>() : nullptr;
  // A template without a WarningPanel is of no use, so its instance is destroyed. The failure is
  // logged and an empty panel takes its place, which is neither counted nor put among the ordered
  // views.
  if (!panel) {
    if (go) eng::Destroy(go);
    LogAgentTemplateMissing(CatchedException::ClassName(typeid(WarningPanel)), template_path);
    panel = ServiceContainer::AddComponent<WarningPanel>();
    panel->is_empty_template = true;
  }
  panel->above_fade_ = layer_above_fade;
  S().current = panel;
  if (!panel->is_empty_template) {
    // Remembers that this panel was counted, so that Uncount takes it off just once.
    panel->counted_ = true;
    ++S().open;
    // Default captions, set before the caller gets the panel, so that its own captions replace
    // them.
    SetText(panel->accept_caption, LocalizationManager::GetString("button_ok", "OK"));
    SetText(panel->cancel_caption, LocalizationManager::GetString("button_cancel", "Cancel"));
    OrderButtonsForReading(*panel);
    // Above the fade a panel outranks every view, so only those beneath it take part.
    if (!layer_above_fade && isOrderedView) OrderedViewsManager::AddView(panel, 0);
    panel->Trigger("Show");
  }
  return panel;
}

WarningPanel* WarningPanel::Show(std::string_view message, bool layer_above_fade,
                                 bool isOrderedView) {
  return Show(layer_above_fade, isOrderedView)->SetMessage(message);
}

// Sets the caption but no action: what a retry does comes from the caller's OnAccept. A click on
// the picture presses the accept button too.
WarningPanel* WarningPanel::ShowNoConnection(bool layer_above_fade, bool isOrderedView) {
  WarningPanel* panel =
      Show(LocalizationManager::GetString("no_connection", "No internet connection"),
           layer_above_fade, isOrderedView)
          ->SetAcceptCaption(LocalizationManager::GetString("button_retry", "Retry"))
          ->SetImage(eng::Sprites::Load(no_internet_sprite), true);
  // Set after Show, which knows nothing of presets; the UI dump reports it.
  panel->preset_ = "NoConnection";
  return panel;
}

WarningPanel* WarningPanel::ShowWarningTryLater(bool layer_above_fade, bool isOrderedView) {
  // Any current panel is returned as it is, whatever it says, and both arguments are then ignored.
  // Repeated failures thus don't pile up panels.
  if (WarningPanel* shown = current()) return shown;
  std::string_view fallback = LocalizationManager::GetLanguage() == Languages::Language::Russian
                                  ? "Ой, что-то сломалось. Пожалуйста, повторите попытку позже."
                                  : "Oh, something broken. Please try again later.";
  WarningPanel* panel =
      Show(LocalizationManager::GetString("try_later", fallback), layer_above_fade, isOrderedView);
  panel->preset_ = "TryLater";
  return panel;
}

std::string_view WarningPanel::PleaseWaitText(Languages::Language lang) {
  using L = Languages::Language;
  switch (lang) {
    case L::Arabic:
      return "ارجوك انتظر";
    case L::Chinese:
      return "请耐心等待";
    case L::French:
      return "S'il vous plaît, attendez";
    case L::German:
      return "Warten Sie mal";
    case L::Italian:
      return "Attendere prego";
    case L::Polish:
      return "Proszę czekać";
    case L::Portuguese:
      return "Por favor aguarde";
    case L::Russian:
      return "Пожалуйста, подождите";
    case L::Spanish:
      return "Por favor espera";
    default:
      return "Please wait";
  }
}

// `externalLink` is handed to Show as isOrderedView and has no other effect. A click on the
// curtain closes the panel.
WarningPanel* WarningPanel::ShowPleaseWait(bool layer_above_fade, bool externalLink) {
  std::string_view fallback = PleaseWaitText(LocalizationManager::GetLanguage());
  WarningPanel* panel =
      Show(LocalizationManager::GetString("please_wait", fallback), layer_above_fade, externalLink)
          ->SetEndlessProgress(true)
          ->OnFadeClick(nullptr, true);
  panel->preset_ = "PleaseWait";
  return panel;
}

WarningPanel* WarningPanel::ShowUpdateApplication() {
  bool russian = LocalizationManager::GetLanguage() == Languages::Language::Russian;
  std::string message = LocalizationManager::GetString(
      "update_message", russian ? "Пожалуйста, обновите игру!" : "Please update!");
  std::string title = LocalizationManager::GetString(
      "update_title", russian ? "Вышло важное обновление!" : "Update is available!");
  // The accept button has no handler here and only closes the panel. Being above the fade, the
  // panel stays out of the ordered views in spite of the second `true`.
  WarningPanel* panel = Show(message, true, true)->SetTitle(title)->OnAccept(nullptr, true);
  panel->preset_ = "UpdateApplication";
  return panel;
}

// Earlier panels that are still open but not current stay.
void WarningPanel::Hide() {
  if (WarningPanel* panel = current()) panel->HideMessage();
}

WarningPanel* WarningPanel::SetTitle(std::string_view message) {
  if (!is_empty_template) ShowText(title_text, message, gameObject());
  return this;
}

WarningPanel* WarningPanel::SetMessage(std::string_view message) {
  if (!is_empty_template) ShowText(warning_text, message, gameObject());
  return this;
}

WarningPanel* WarningPanel::SetAcceptCaption(std::string_view caption) {
  if (!is_empty_template) SetText(accept_caption, caption);
  return this;
}

WarningPanel* WarningPanel::SetCancelCaption(std::string_view caption) {
  if (!is_empty_template) SetText(cancel_caption, caption);
  return this;
}

// Also makes the picture act as the accept button. Without an image in the template nothing
// happens, blinking included.
WarningPanel* WarningPanel::SetImage(const eng::Sprite* sprite, bool isBlinking) {
  eng::Image* picture = image.get();
  if (is_empty_template || !picture) return this;
  ShowPart(picture->gameObject(), gameObject());
  picture->sprite = sprite;
  // The picture must catch the pointer for its button to be clicked.
  picture->raycastTarget = true;
  // Done once per panel: a second listener would press accept twice for one click.
  if (!image_presses_accept_) {
    auto* button = picture->GetComponent<eng::Button>();
    if (!button) {
      button = picture->gameObject()->AddComponent<eng::Button>();
      // Keeps the added button from changing the look of the picture, whose alpha the blinking may
      // drive.
      button->transition = eng::Transition::None;
    }
    eng::Handle<WarningPanel> self = this;
    button->onClick.Add([self] {
      if (WarningPanel* p = self.get()) p->PressAccept();
    });
    image_presses_accept_ = true;
  }
  if (isBlinking) StartBlinking();
  return this;
}

WarningPanel* WarningPanel::SetToggle(std::string_view toggle_message,
                                      std::function<void(bool)> on_toggle, bool def_value) {
  eng::Toggle* box = toggle.get();
  if (is_empty_template || !box) return this;
  // An empty message hides the check box and leaves its handlers and value alone.
  if (toggle_message.empty()) {
    box->gameObject()->SetActive(false);
    return this;
  }
  ShowPart(box->gameObject(), gameObject());
  SetText(toggle_text, toggle_message);
  // A new call replaces the earlier handler, unlike OnAccept, where handlers add up. The default
  // value is set without notice, so that only a change made later reaches the handler.
  box->onValueChanged.Clear();
  box->SetIsOnWithoutNotify(def_value);
  if (on_toggle)
    box->onValueChanged.Add([handler = std::move(on_toggle)](bool on) {
      try {
        handler(on);
      } catch (...) {
        CatchedException::Log("Warning Panel toggle");
      }
    });
  return this;
}

// On false, `value` is left untouched, so the caller's own default survives.
bool WarningPanel::TryGetToggleValue(bool& value) const {
  eng::Toggle* box = toggle.get();
  if (is_empty_template || !box) return false;
  value = box->isOn();
  return true;
}

// Handlers add up over several calls. Closing, once asked for, stays: a later call with
// close_on_accept false doesn't take it back.
WarningPanel* WarningPanel::OnAccept(std::function<void()> on_accept, bool close_on_accept) {
  eng::Button* button = accept_button.get();
  if (is_empty_template || !button) return this;
  ShowPart(button->gameObject(), gameObject());
  if (on_accept) button->onClick.Add(Guarded(std::move(on_accept)));
  // The flag keeps the hiding listener to one, however often OnAccept is called.
  if (close_on_accept && !accept_hides_) {
    eng::Handle<WarningPanel> self = this;
    button->onClick.Add([self] {
      if (WarningPanel* p = self.get()) p->HideMessage();
    });
    accept_hides_ = true;
  }
  return this;
}

// Works as OnAccept does, with its own button and its own flag.
WarningPanel* WarningPanel::OnCancel(std::function<void()> on_cancel, bool cloase_on_cancel) {
  eng::Button* button = cancel_button.get();
  if (is_empty_template || !button) return this;
  ShowPart(button->gameObject(), gameObject());
  if (on_cancel) button->onClick.Add(Guarded(std::move(on_cancel)));
  if (cloase_on_cancel && !cancel_hides_) {
    eng::Handle<WarningPanel> self = this;
    button->onClick.Add([self] {
      if (WarningPanel* p = self.get()) p->HideMessage();
    });
    cancel_hides_ = true;
  }
  return this;
}

WarningPanel* WarningPanel::OnFadeClick(std::function<void()> on_fade_click, bool close_on_click) {
  if (is_empty_template) return this;
  if (on_fade_click) fade_click_handlers_.push_back(Guarded(std::move(on_fade_click)));
  // The last call decides, so a later call with false turns closing off again, which OnAccept and
  // OnCancel can't do.
  hide_on_fade_click_ = close_on_click;
  return this;
}

WarningPanel* WarningPanel::SetEndlessProgress(bool with_rotation) {
  eng::Image* indicator = process_indicator.get();
  // Already running, the indicator must not get a second routine writing to the same fill.
  if (is_empty_template || !indicator || endless_process_enabled) return this;
  ShowPart(indicator->gameObject(), gameObject());
  indicator->type = eng::ImageType::Filled;
  if (with_rotation && !indicator->GetComponent<EndlessRotation>())
    indicator->gameObject()->AddComponent<EndlessRotation>();
  StartEndlessRoutine();
  endless_process_enabled = true;
  return this;
}

void WarningPanel::StartEndlessRoutine() {
  eng::Handle<eng::Image> target = process_indicator;
  // The handle is passed as a parameter because a coroutine copies its parameters into its own
  // frame. A capture would live in the lambda object, which is gone once this statement ends.
  endless_ = StartRoutine([](eng::Handle<eng::Image> image) -> eng::Routine {
    for (;;) {
      eng::Image* i = image.get();
      if (!i) co_return;
      // The fill runs 0 -> 1 -> 0; at each end the indicator turns over to run the other way.
      float phase = std::fmod(eng::Time::unscaledTime(), kEndlessPeriod);
      // At time 7.5 the phase is 1.5 and the fill 0.5, on the way down; at 6.5 it is also 0.5, on
      // the way up.
      i->fillAmount = phase < 1 ? phase : 2 - phase;
      if (i->fillAmount < 0.01f || i->fillAmount > 0.99f) {
        eng::Vec3 scale = i->transform().localScale();
        i->transform().SetLocalScale({-scale.x, 1, 1});
      }
      co_await eng::NextFrame{};
    }
  }(target));
}

void WarningPanel::OnEnable() {
  // Hidden behind another view, the panel's routines stopped; the indicator runs on.
  if (endless_process_enabled && !endless_) StartEndlessRoutine();
}

// Leaves the indicator's turn and mirrored scale as they were at that moment; SetProgress puts
// them straight.
void WarningPanel::StopEndlessProgress() {
  if (!endless_process_enabled) return;
  // Cleared so that OnEnable doesn't start the routine again when the panel comes back into view.
  endless_process_enabled = false;
  StopRoutine(endless_);
  if (eng::Image* indicator = process_indicator.get())
    if (auto* rotation = indicator->GetComponent<EndlessRotation>()) eng::Destroy(rotation);
}

WarningPanel* WarningPanel::HideProgressIndicator() {
  if (is_empty_template) return this;
  StopEndlessProgress();
  if (eng::Image* indicator = process_indicator.get()) indicator->gameObject()->SetActive(false);
  return this;
}

// Despite its name, `percent` is a fraction: 0.4 fills 40 percent, and 40 is clamped to a full
// indicator.
WarningPanel* WarningPanel::SetProgress(float percent) {
  if (is_empty_template) return this;
  try {
    StopEndlessProgress();
    eng::Image* indicator = process_indicator.get();
    if (!indicator) return this;
    ShowPart(indicator->gameObject(), gameObject());
    indicator->type = eng::ImageType::Filled;
    // The endless run may have left the indicator turned or mirrored, which would make the fill
    // start from the wrong side.
    indicator->transform().SetLocalRotation(0);
    indicator->transform().SetLocalScale({1, 1, 1});
    // Tested first because std::clamp lets a NaN through; NaN and infinity both give 0.
    indicator->fillAmount = std::isfinite(percent) ? std::clamp(percent, 0.f, 1.f) : 0.f;
  } catch (...) {
    CatchedException::Log("Warning Panel progress");
  }
  return this;
}

void WarningPanel::OnPointerClick(eng::PointerEventData& event) {
  // Clicks on the panel body, which has no handler of its own, come up here too.
  if (event.rawPointerPress != gameObject() || disposed_) return;
  eng::Handle<WarningPanel> self = this;
  // By index: a handler may add handlers, or hide the panel.
  for (size_t i = 0; i < fade_click_handlers_.size(); ++i) {
    // Copied because a handler that adds another may make the vector move its elements, which
    // would destroy the function while it runs.
    std::function<void()> handler = fade_click_handlers_[i];
    handler();
    // The handler may have destroyed the panel, after which no member may be read.
    if (!self) return;
  }
  // If a handler has already hidden the panel, this call returns at once.
  if (hide_on_fade_click_) HideMessage();
}

// Safe to repeat: disposed_ is set before anything else, so only the first call does the work. The
// count and the current panel are given up right away, so for other code the panel is closed while
// it is still fading.
void WarningPanel::HideMessage() {
  if (disposed_) return;
  disposed_ = true;
  Uncount();
  // A newer panel may have become current, and closing an older one must not clear it.
  if (S().current == this) S().current.reset();
  // Only the component goes, since Show added it through ServiceContainer without a template
  // object of its own.
  if (is_empty_template) {
    eng::Destroy(this);
    return;
  }
  // No second click may reach a panel on its way out.
  auto* group = GetComponent<eng::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<eng::CanvasGroup>();
  group->blocksRaycasts = false;
  group->interactable = false;
  // A panel with an animator plays its own hiding; the others fade through the CanvasGroup made
  // sure of above.
  if (animator)
    Trigger("Hide");
  else
    FadeOut();
  // The panel may be gone before the delay ends, so the call holds a handle and not a pointer.
  eng::Handle<eng::GameObject> target = gameObject();
  DelayedCallHandler::DelayedCall(
      [target] {
        if (eng::GameObject* go = target.get()) eng::Destroy(go);
      },
      kDestroyDelay, true);
}

// Only sets the countdown that Update runs; a later call replaces the remaining time.
void WarningPanel::HideMessage(float delay) {
  if (!is_empty_template) close_delay = delay;
}

void WarningPanel::Update() {
  // At -10 or less no countdown is running. After the hide the value keeps falling towards this
  // limit, and the further HideMessage calls do nothing.
  if (close_delay <= -10) return;
  // Tested before the time is taken off, so a delay of 0 hides on the second Update, once a
  // frame's time has passed.
  if (close_delay < 0) HideMessage();
  close_delay -= eng::Time::unscaledDeltaTime();
}

// Covers a panel destroyed without HideMessage, which would otherwise stay counted for good.
// HideMessage leaves the view in OrderedViewsManager, so this is where it is taken out.
void WarningPanel::OnDestroy() {
  Uncount();
  OrderedViewsManager::RemoveView(this);
}

void WarningPanel::OnVisibilityChanged(bool visible) {
  eng::GameObject* go = gameObject();
  // Read before SetActive, to tell a real return to view from a repeated notice; only the former
  // plays the show animation.
  bool was_active = go->activeSelf();
  go->SetActive(visible);
  if (!visible || disposed_) return;
  // A panel that comes back into view becomes current again, though a closing one does not.
  S().current = this;
  if (!was_active) Trigger("Show");
}

// Reached from both HideMessage and OnDestroy; counted_ makes sure that the panel is taken off
// once, and that an empty one is never taken off.
void WarningPanel::Uncount() {
  if (!counted_) return;
  counted_ = false;
  --S().open;
}

// Without an animator nothing happens, so such a panel appears at once.
void WarningPanel::Trigger(std::string_view name) {
  if (eng::Animator* a = animator.get()) a->SetTrigger(name);
}

void WarningPanel::StartBlinking() {
  eng::Image* picture = image.get();
  if (!picture) return;
  // Two routines would write different alphas to the same picture.
  if (blinking_) StopRoutine(blinking_);
  float from = picture->color.a;
  // From a full alpha of 1 it blinks down to 0.25. Started again in mid-blink at 0.6, it goes
  // between 0.6 and 1 instead.
  float to = from == 1 ? kBlinkLowAlpha : 1;
  eng::Handle<eng::Image> target = picture;
  auto mover = DoSmoothInstruction::Create(from, to, kBlinkSeconds, [target](float alpha) {
    if (eng::Image* i = target.get()) i->color.a = alpha;
  });
  mover->SetUnscaleTime(true).SetLoop(-1, true);
  blinking_ = StartRoutine(mover);
}

void WarningPanel::FadeOut() {
  eng::Handle<eng::CanvasGroup> group = GetComponent<eng::CanvasGroup>();
  // Starts from 1 whatever the group's alpha was, and runs on unscaled time so that a paused game
  // doesn't hold it up.
  auto mover = DoSmoothInstruction::Create(1.f, 0.f, kFadeOutSeconds, [group](float alpha) {
    if (eng::CanvasGroup* g = group.get()) g->alpha = alpha;
  });
  mover->SetUnscaleTime(true);
  StartRoutine(mover);
}

// Goes through the button itself, so that the accept handlers and the closing apply as for a click
// on it.
void WarningPanel::PressAccept() {
  if (eng::Button* button = accept_button.get()) button->Press();
}

// Wraps a click handler so that an exception is logged here and the listeners after it, such as
// the one that hides the panel, can still run. Callers test for an empty handler first, as calling
// one would itself throw.
std::function<void()> WarningPanel::Guarded(std::function<void()> handler) {
  return [handler = std::move(handler)] {
    try {
      handler();
    } catch (...) {
      CatchedException::Log("Warning Panel click");
    }
  };
}

}  // namespace Tesk
