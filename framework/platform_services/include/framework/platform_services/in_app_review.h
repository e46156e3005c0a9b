// The platform's in-app review sheet, falling back to the application's store page.
#pragma once

#include <string_view>

#include "framework/core/delegate.h"

namespace Tesk::Services {

class InAppReview {
 public:
  // The review plugin's classes on Android.
  static constexpr std::string_view bridge_class = "com.vozurovevov.review.AppReviewBridge";
  static constexpr std::string_view listener_interface = "com.vozurovevov.review.AppReviewListener";
  // How long the please-wait panel waits for the sheet to answer, in unscaled seconds.
  static constexpr float answer_seconds = 8;

  // Opens the review flow; `callback` (may be empty) runs on a later frame when it has ended.
  static void Launch(Action callback = {});
  // Opens the application's store link.
  static void OpenBrowser();
};

}  // namespace Tesk::Services
