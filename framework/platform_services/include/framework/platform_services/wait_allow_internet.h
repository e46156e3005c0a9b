// A routine step that holds until an allowed network is reachable: a local network always,
// carrier data unless the player chose Wi-Fi only. Meanwhile it shows a waiting message, or
// on carrier data in Wi-Fi-only mode the question whether to keep to Wi-Fi.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace eng {
class Toggle;
}

namespace Tesk {

class WarningPanel;

class WaitAllowInternet final : public eng::IEnumerator {
 public:
  using Predicate = std::function<bool()>;
  // Unscaled seconds it waits, not counting the time the question is up; then it gives up
  // with a log line and the routine goes on.
  static constexpr float wait_seconds = 30;

  // `IsStillWaitReachable` returning false ends the wait; `isDisplayDialog` returning false
  // hides the message meanwhile. Either may be empty.
  explicit WaitAllowInternet(Predicate IsStillWaitReachable = {}, Predicate isDisplayDialog = {});
  ~WaitAllowInternet() override;

  // Where the connection kind is read; null (the default) is the engine's reachability.
  using ReachabilitySource = eng::NetworkReachability (*)();
  static void SetReachabilitySource(ReachabilitySource source);

  // Whether carrier data is refused; false at start of each run.
  static bool isUseWiFiOnly();
  static void SetUseWiFiOnly(bool wifi_only);

  // One step a frame: false once the wait has ended.
  bool MoveNext() override;

  bool dialogVisible() const { return dialogVisible_; }
  bool timedOut() const { return timed_out_; }
  // The panel shown now; null when none.
  WarningPanel* panel() const;
  // The question's toggle; null while no question is shown.
  eng::Toggle* wifiOnlyToggle() const;

 private:
  void Hide();
  void ShowQuestion();
  void ShowWaiting();
  bool PanelOpen() const;

  Predicate IsStillWaitReachable;
  Predicate isDisplayDialog;
  bool dialogVisible_ = false;
  bool asking_ = false;    // the shown panel is the Wi-Fi question
  bool answered_ = false;  // the question was answered for this reachability
  bool timed_out_ = false;
  int currentReachability = 255;  // none seen yet
  float waited_ = 0;              // unscaled seconds
  eng::Handle<WarningPanel> panel_;
  eng::Handle<eng::Toggle> toggle_;
};

class NetworkReachabilityHandler {
 public:
  static bool isUseWiFiOnly() { return WaitAllowInternet::isUseWiFiOnly(); }
  static void SetUseWiFiOnly(bool wifi_only) { WaitAllowInternet::SetUseWiFiOnly(wifi_only); }

  static std::shared_ptr<WaitAllowInternet> WaitAllowLoading();
  static std::shared_ptr<WaitAllowInternet> WaitAllowLoading(
      WaitAllowInternet::Predicate IsStillWaitReachable,
      WaitAllowInternet::Predicate isDisplayDialog);

  // The waiting message in the current language.
  static std::string LangTextWaitNetworcConnection();
  // The question and its toggle caption in the current language.
  static std::string LangTextWiFiOnlyQuestion();
  static std::string LangTextWiFiOnlyToggle();
};

}  // namespace Tesk
