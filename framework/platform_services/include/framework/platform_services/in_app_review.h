// The platform's in-app review sheet, falling back to the application's store page.
#pragma once

#include "framework/core/delegate.h"

namespace Tesk::Services {

class InAppReview {
 public:
  // Opens the review flow; `callback` (may be empty) runs on a later frame when it has ended.
  static void Launch(Action callback = {});
  // Opens the application's store link.
  static void OpenBrowser();
};

}  // namespace Tesk::Services
