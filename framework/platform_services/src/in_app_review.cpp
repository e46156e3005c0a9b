/*
 * Asks for a store review and runs the caller's callback when the attempt is over. On Android a
 * native call starts the review flow, and the listener's answer, a failed call or a timer may each
 * try to end it; a shared record lets the first one win. Elsewhere the store page is opened and
 * the callback is queued for the next frame.
 */
#include "framework/platform_services/in_app_review.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/native_bridge.h"
#include "framework/core/const_settings.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/routine_runner.h"
#include "framework/core/tesk_debug.h"
#include "framework/ui/warning_panel.h"

namespace Tesk::Services {

namespace {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

// One review flow on the device; every path ends it once.
struct Flow {
  Action callback;
  eng::Handle<WarningPanel> panel;
  eng::RoutineHandle timer;
  bool ended = false;
};

// The ended flag turns later calls into no-ops, so an answer that comes after the timeout changes
// nothing. The queued step holds the flow by value, which keeps the callback and the panel handle
// alive until it runs.
void End(const std::shared_ptr<Flow>& flow, bool failed) {
  if (flow->ended) return;
  flow->ended = true;
  RoutineRunner::Stop(flow->timer);
  if (failed) NextFrameCall::Add(Action(&InAppReview::OpenBrowser));
  NextFrameCall::Add(Action([flow] {
    // Runs a frame later, when the panel may already be gone, hence both checks.
    if (WarningPanel* panel = flow->panel.get(); panel && !panel->disposed()) panel->HideMessage();
    if (flow->callback) flow->callback();
  }));
}

void LaunchOnDevice(Action callback) {
  auto flow = std::make_shared<Flow>();
  flow->callback = std::move(callback);
  flow->panel = WarningPanel::ShowPleaseWait();
  auto listener = eng::NativeBridge::Listener::Create(std::string(InAppReview::listener_interface));
  listener->On("onComplete", [flow](auto) { End(flow, false); }).On("onFailed", [flow](auto) {
    End(flow, true);
  });
  // A sheet that never answers must not leave the panel up for ever.
  flow->timer = RoutineRunner::Start(
      eng::Yield::SecondsRealtime(InAppReview::answer_seconds), Action([flow] {
        if (flow->ended) return;
        TeskDebugExtensions::Error(TeskDebug::SceneLoader,
                                   "Launch In-App review failed: no answer in " +
                                       std::to_string(int(InAppReview::answer_seconds)) + " s");
        // Passed as not failed, so a timeout closes the panel and runs the callback without
        // opening the store page.
        End(flow, false);
      }),
      false);
  const eng::NativeBridge::Arg args[] = {listener};
  eng::NativeBridge::Result r = eng::NativeBridge::Call(InAppReview::bridge_class, "launch", args);
  if (r.ok) return;
  TeskDebugExtensions::Error(TeskDebug::SceneLoader, "Launch In-App review failed: " + r.error);
  End(flow, true);
}

}  // namespace

void InAppReview::Launch(Action callback) {
  if (eng::Application::isAndroid()) {
    LaunchOnDevice(std::move(callback));
    return;
  }
  // Elsewhere there is no review sheet: the store page opens and the flow ends next frame.
  OpenBrowser();
  if (callback) NextFrameCall::Add(std::move(callback));
}

void InAppReview::OpenBrowser() {
  const std::string link = ConstSettings::GetApplicationMarketURL();
  // A link of one character or none counts as no address, and nothing opens.
  if (link.size() > 1) eng::Application::OpenURL(link);
}

}  // namespace Tesk::Services
