// The modal warning panel on the service canvas: a message with title, image, accept and
// cancel buttons over a dark backdrop, in ready-made forms such as no connection. Each Show
// clones the "WarningPanel" template; several panels may be open at once, the newest being
// the current one.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/event_handlers.h"
#include "framework/localization/languages.h"
#include "framework/ui/ordered_views_manager.h"

namespace eng {
class Animator;
class Button;
class Image;
class RectTransform;
class Sprite;
class Text;
class Toggle;
}  // namespace eng

namespace Tesk {

class WarningPanel : public eng::Component, public eng::IPointerClickHandler, public IOrderedView {
 public:
  static constexpr std::string_view template_path = "WarningPanel";
  // The picture of the no-connection panel (the resource "Nointernet"), in the assets folder.
  static constexpr std::string_view no_internet_sprite = "art/ui/service/nointernet.svg";

  static bool IsShown();
  static WarningPanel* current();
  // Whether any panel that shows something is open and not yet hiding, current or not: the
  // scene beneath it must not take touches or the back key meanwhile.
  static bool AnyOpen();
  // A new panel, the current one from now on; `layer_above_fade` puts it above the curtain,
  // otherwise beneath the curtain and the panels already open. Without the template it is a
  // bare component on the service container that shows nothing.
  static WarningPanel* Show(bool layer_above_fade, bool isOrderedView = true);
  static WarningPanel* Show(std::string_view message, bool layer_above_fade,
                            bool isOrderedView = true);
  // A message in quotes would otherwise take the form above without a message.
  static WarningPanel* Show(const char* message, bool layer_above_fade, bool isOrderedView = true) {
    return Show(std::string_view(message), layer_above_fade, isOrderedView);
  }
  // The panel with the blinking no-internet picture and its message; the accept button,
  // once given a handler, reads "Retry".
  static WarningPanel* ShowNoConnection(bool layer_above_fade = true, bool isOrderedView = true);
  // The panel already shown, unchanged; otherwise a new one saying to try again later.
  static WarningPanel* ShowWarningTryLater(bool layer_above_fade = true, bool isOrderedView = true);
  // "Please wait" in the current language with the endless indicator; a backdrop click hides it.
  static WarningPanel* ShowPleaseWait(bool layer_above_fade = true, bool externalLink = true);
  // Asks for an update of the game; the accept button hides the panel (there is no store
  // page to open on desktop).
  static WarningPanel* ShowUpdateApplication();
  // The please-wait text built into the code for `lang`, used when the text table lacks it.
  static std::string_view PleaseWaitText(Languages::Language lang);
  // Hides the current panel, which may be another owner's: an owner hides its own panel with
  // HideMessage on the panel it was given.
  [[deprecated("call HideMessage() on the panel you showed")]] static void Hide();

  // Each setter shows its part and returns the panel; on an empty panel it does nothing.
  WarningPanel* SetTitle(std::string_view message);
  WarningPanel* SetMessage(std::string_view message);
  // A click on the image presses the accept button; `isBlinking` fades it in and out for ever.
  WarningPanel* SetImage(const eng::Sprite* sprite, bool isBlinking = false);
  // An empty caption hides the toggle; otherwise it shows with the caption, drops its earlier
  // listeners, takes `def_value` without calling anyone, and then calls `on_toggle` on a change.
  WarningPanel* SetToggle(std::string_view toggle_message,
                          std::function<void(bool)> on_toggle = nullptr, bool def_value = true);
  // The toggle's state; false (and `value` untouched) on an empty panel or one without a toggle.
  bool TryGetToggleValue(bool& value) const;
  // Shows the accept button; a click calls `on_accept` (when given), then hides the panel
  // when `close_on_accept`.
  WarningPanel* OnAccept(std::function<void()> on_accept, bool close_on_accept = true);
  WarningPanel* OnCancel(std::function<void()> on_cancel, bool cloase_on_cancel = true);
  // A click on the backdrop calls the handlers given so far in order, then hides the panel
  // when the last call asked for it.
  WarningPanel* OnFadeClick(std::function<void()> on_fade_click, bool close_on_click);
  WarningPanel* SetAcceptCaption(std::string_view caption);
  WarningPanel* SetCancelCaption(std::string_view caption);
  // Shows the indicator filling and emptying for ever (every 2 s of unscaled time), turning
  // when `with_rotation`. Nothing when it already runs or the panel has no indicator.
  WarningPanel* SetEndlessProgress(bool with_rotation = true);
  WarningPanel* HideProgressIndicator();
  // Stops the endless indicator and shows `percent` (0..1) of it filled.
  WarningPanel* SetProgress(float percent);
  bool endlessProgressRunning() const { return endless_process_enabled; }
  // Starts hiding: the panel stops taking touches at once and goes 0.5 s of unscaled time
  // later. Once only.
  void HideMessage();
  // Hides the panel `delay` seconds of unscaled time from now, paused game or not.
  void HideMessage(float delay);

  bool disposed() const { return disposed_; }
  bool layerAboveFade() const { return above_fade_; }
  // The ready-made form it was shown in: "NoConnection", "TryLater", "PleaseWait",
  // "UpdateApplication", or "" for a panel built by its caller.
  std::string_view preset() const { return preset_; }

  void OnPointerClick(eng::PointerEventData& event) override;
  // A panel beneath the fade hides while a view of a higher order shows.
  void OnVisibilityChanged(bool visible) override;

  // Set by the template; the animator may be missing.
  eng::Handle<eng::Animator> animator;  // takes the triggers "Show" and "Hide"
  eng::Handle<eng::RectTransform> panel;
  eng::Handle<eng::Text> title_text;
  eng::Handle<eng::Text> warning_text;
  eng::Handle<eng::Toggle> toggle;
  eng::Handle<eng::Text> toggle_text;
  eng::Handle<eng::Image> image;
  eng::Handle<eng::Button> accept_button;
  eng::Handle<eng::Text> accept_caption;
  eng::Handle<eng::Button> cancel_button;
  eng::Handle<eng::Text> cancel_caption;
  eng::Handle<eng::Image> process_indicator;  // a filled image; may be missing

  bool is_empty_template = false;
  float close_delay = -20;  // seconds to an automatic hide; at or below -10 none

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Trigger(std::string_view name);
  void StartBlinking();
  void FadeOut();
  void PressAccept();
  void Uncount();
  void StartEndlessRoutine();
  void StopEndlessProgress();
  // The handler of a button click or a backdrop click, with its failure logged.
  static std::function<void()> Guarded(std::function<void()> handler);

  std::vector<std::function<void()>> fade_click_handlers_;
  bool hide_on_fade_click_ = false;
  bool accept_hides_ = false;
  bool cancel_hides_ = false;
  bool image_presses_accept_ = false;
  bool above_fade_ = false;
  std::string_view preset_;
  bool disposed_ = false;
  bool counted_ = false;  // among the open panels AnyOpen sees
  eng::RoutineHandle blinking_;
  eng::RoutineHandle endless_;
  bool endless_process_enabled = false;
};

}  // namespace Tesk
