// The start-up's store update check: on Android the store is asked whether a newer version
// exists and, while it downloads one, the initialisation scene waits with the byte progress.
// Elsewhere there is no store to ask and the check is skipped at once.
#pragma once

#include <memory>
#include <string_view>

#include "framework/platform_services/in_app_update_loadable.h"

namespace Tesk::Services {

class InAppUpdate {
 public:
  // The update plugin's classes on Android.
  static constexpr std::string_view bridge_class = "com.vozurovevov.appupdate.AppUpdateBridge";
  static constexpr std::string_view listener_interface =
      "com.vozurovevov.appupdate.AppUpdateListener";

  // Start-up hook before the first scene: queues the check with the scene loader, so the
  // switch out of the initialisation scene waits for it.
  static void Init();
  // Adds Init to the engine's start-up hooks (before the first scene loads).
  static void AddStartupHook();
  // The check Init queued; null before Init.
  static std::shared_ptr<InAppUpdateLoadable> loadable();
};

}  // namespace Tesk::Services
