#include "framework/platform_services/in_app_review.h"

#include <string>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "framework/core/const_settings.h"
#include "framework/core/next_frame_call.h"

namespace Tesk::Services {

// Off Android there is no review sheet: the store page opens and the flow ends next frame.
void InAppReview::Launch(Action callback) {
  OpenBrowser();
  if (callback) NextFrameCall::Add(std::move(callback));
}

void InAppReview::OpenBrowser() {
  const std::string link = ConstSettings::GetApplicationMarketURL();
  if (link.size() > 1) eng::Application::OpenURL(link);
}

}  // namespace Tesk::Services
