/*
 * A routine that holds its caller until an allowed network is there, the wait is called off, or
 * time runs out. Each MoveNext reads the reachability and returns false to end the wait. Otherwise
 * it keeps one panel up: a question when only a carrier network is there and the player wants
 * Wi-Fi only, else a waiting message. The answer goes into a flag shared by the whole process,
 * which the next MoveNext reads.
 */
#include "framework/platform_services/wait_allow_internet.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/ui/toggle.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui/warning_panel.h"

namespace Tesk {

namespace {

// Shared by all waits, so an answer given in one also decides the later ones. Without a source the
// engine's own reading is used.
struct State {
  bool wifi_only = false;
  WaitAllowInternet::ReachabilitySource source = nullptr;
};

State& S() { return eng::ProcessState::Get<State>(); }

bool Russian() { return LocalizationManager::GetLanguage() == Languages::Language::Russian; }

}  // namespace

void WaitAllowInternet::SetReachabilitySource(ReachabilitySource source) { S().source = source; }

bool WaitAllowInternet::isUseWiFiOnly() { return S().wifi_only; }
void WaitAllowInternet::SetUseWiFiOnly(bool wifi_only) { S().wifi_only = wifi_only; }

// Either predicate may be empty: the wait then has no outside condition, or may show its panel at
// any time.
WaitAllowInternet::WaitAllowInternet(Predicate still_wait, Predicate display_dialog)
    : IsStillWaitReachable(std::move(still_wait)), isDisplayDialog(std::move(display_dialog)) {}

WaitAllowInternet::~WaitAllowInternet() {
  // A routine stopped midway must not leave its panel behind.
  if (eng::Engine::isShuttingDown()) return;
  Hide();
}

WarningPanel* WaitAllowInternet::panel() const { return PanelOpen() ? panel_.get() : nullptr; }

eng::Toggle* WaitAllowInternet::wifiOnlyToggle() const {
  return PanelOpen() && asking_ ? toggle_.get() : nullptr;
}

// The handle can still reach a panel that is already disposed, so both are checked.
bool WaitAllowInternet::PanelOpen() const {
  WarningPanel* p = panel_.get();
  return p && !p->disposed();
}

// Works with no panel open too. It leaves the waited time and the answered mark alone, so the time
// limit runs on across panels.
void WaitAllowInternet::Hide() {
  if (PanelOpen()) panel_->HideMessage();
  panel_.reset();
  toggle_.reset();
  dialogVisible_ = false;
  asking_ = false;
}

bool WaitAllowInternet::MoveNext() {
  using R = eng::NetworkReachability;
  const R reachability = S().source ? S().source() : eng::Application::internetReachability();
  if (reachability == R::ReachableViaLocalAreaNetwork ||
      (reachability == R::ReachableViaCarrierDataNetwork && !isUseWiFiOnly())) {
    Hide();
    return false;
  }
  if (IsStillWaitReachable && !IsStillWaitReachable()) {
    Hide();
    return false;
  }
  // The player is not hurried while the question is up.
  if (!(asking_ && PanelOpen())) waited_ += eng::Time::unscaledDeltaTime();
  // Ends the wait like success does; only timed_out_ tells the two apart.
  if (waited_ >= wait_seconds) {
    eng::log::Warning("WaitAllowInternet: no allowed network after " +
                      std::to_string(int(wait_seconds)) + " s; going on without one");
    timed_out_ = true;
    Hide();
    return false;
  }
  if (int(reachability) != currentReachability) {
    // The message is chosen again next frame.
    currentReachability = int(reachability);
    // A new kind of network makes an earlier answer void: going from carrier to none and back to
    // carrier asks again.
    answered_ = false;
    Hide();
    return true;
  }
  // Hiding clears asking_, so a question withdrawn here does not count as answered and returns
  // once dialogs are allowed.
  if (isDisplayDialog && !isDisplayDialog()) {
    Hide();
    return true;
  }
  if (dialogVisible_ && PanelOpen()) return true;
  // A question answered by a button closed its panel: wait on with the message.
  if (dialogVisible_ && asking_) answered_ = true;
  // Must come after the check above, since it clears asking_. A waiting message that was closed is
  // simply shown again below.
  Hide();
  if (reachability == R::ReachableViaCarrierDataNetwork && !answered_)
    ShowQuestion();
  else
    ShowWaiting();
  return true;
}

// Reached only while Wi-Fi only is on. Cancel, or OK with the box cleared, turns it off, and the
// next MoveNext accepts the carrier network. OK with the box set keeps it on, and the waiting
// message follows.
void WaitAllowInternet::ShowQuestion() {
  WarningPanel* p =
      WarningPanel::Show(NetworkReachabilityHandler::LangTextWiFiOnlyQuestion(), true);
  panel_ = p;
  dialogVisible_ = true;
  asking_ = true;
  p->SetToggle(NetworkReachabilityHandler::LangTextWiFiOnlyToggle());
  toggle_ = p->toggle;
  eng::Handle<WarningPanel> shown = p;
  // The callbacks capture no `this`, so they do not depend on the routine still being alive.
  p->OnAccept([shown] {
     bool on = true;  // an empty panel has no box: the advice stands
     if (WarningPanel* panel = shown.get()) panel->TryGetToggleValue(on);
     SetUseWiFiOnly(on);
   })
      ->OnCancel([] { SetUseWiFiOnly(false); })
      ->SetAcceptCaption(LocalizationManager::GetString("button_ok", "OK"))
      ->SetCancelCaption(LocalizationManager::GetString("button_cancel", "Cancel"));
}

void WaitAllowInternet::ShowWaiting() {
  WarningPanel* p =
      WarningPanel::Show(NetworkReachabilityHandler::LangTextWaitNetworcConnection(), true);
  panel_ = p;
  dialogVisible_ = true;
  // With asking_ off the waited time keeps counting under this panel, so the limit can still end
  // the wait.
  asking_ = false;
  p->SetEndlessProgress(true);
}

std::shared_ptr<WaitAllowInternet> NetworkReachabilityHandler::WaitAllowLoading() {
  return std::make_shared<WaitAllowInternet>();
}

std::shared_ptr<WaitAllowInternet> NetworkReachabilityHandler::WaitAllowLoading(
    WaitAllowInternet::Predicate IsStillWaitReachable,
    WaitAllowInternet::Predicate isDisplayDialog) {
  return std::make_shared<WaitAllowInternet>(std::move(IsStillWaitReachable),
                                             std::move(isDisplayDialog));
}

std::string NetworkReachabilityHandler::LangTextWaitNetworcConnection() {
  return LocalizationManager::GetString("wait_network", Russian()
                                                            ? "Ожидание сетевого подключения"
                                                            : "Waiting for network connection");
}

std::string NetworkReachabilityHandler::LangTextWiFiOnlyQuestion() {
  return LocalizationManager::GetString(
      "wifi_only_recommended",
      Russian() ? "Рекомендуется использовать только сеть WiFi" : "Recommended to use WiFi only");
}

std::string NetworkReachabilityHandler::LangTextWiFiOnlyToggle() {
  return LocalizationManager::GetString("wifi_only_toggle",
                                        Russian() ? "Использовать WiFi сеть" : "Using WiFi only");
}

}  // namespace Tesk
