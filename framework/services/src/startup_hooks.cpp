#include "framework/services/startup_hooks.h"

#include "engine/core/engine.h"
#include "framework/core/catched_exception.h"
#include "framework/core/pause_manager.h"
#include "framework/localization/init_localization.h"
#include "framework/services/analytics_cloud_log.h"
#include "framework/services/analytics_engine_log.h"

namespace Tesk {
namespace {

struct StartupHook {
  eng::HookTiming timing;
  const char* name;
  void (*run)();
};

using eng::HookTiming;

// Within one timing no hook relies on another having run. The hooks of modules still to
// come join here in their places: the in-app update starts before the first scene. The scene
// management's hooks and the game's tween set-up are handed in.
constexpr StartupHook kStartupHooks[] = {
    // Before the first scene loads.
    {HookTiming::BeforeSceneLoad, "AnalyticsEngineLog.Subscrbe",
     &AnalyticsLog::AnalyticsEngineLog::Subscrbe},
    // After the first scene has loaded.
    {HookTiming::AfterSceneLoad, "PauseManager.StaticAwake", &PauseManager::StaticAwake},
    {HookTiming::AfterSceneLoad, "InitLocalization.Init", &InitLocalization::Init},
    {HookTiming::AfterSceneLoad, "AnalyticsCloudLog.Subscribe",
     &AnalyticsLog::AnalyticsCloudLog::Subscribe},
};

void Add(const StartupHook& hook) {
  eng::Engine::AddStartupHook(hook.timing, hook.name, [hook] {
    try {
      hook.run();
    } catch (...) {
      CatchedException::Log(
          hook.name);  // a settings skip reads "... SkipAwakeStatic - by Tesk Settings."
    }
  });
}

}  // namespace

void RegisterStartupHooks(ProductStartupHook product_hook, FrameworkSceneHooks scenes) {
  if (scenes.splash_movie.run)
    Add({HookTiming::BeforeSceneLoad, scenes.splash_movie.name, scenes.splash_movie.run});
  for (const StartupHook& hook : kStartupHooks) {
    if (product_hook.run && hook.run == &AnalyticsLog::AnalyticsCloudLog::Subscribe)
      Add({HookTiming::AfterSceneLoad, product_hook.name, product_hook.run});
    if (scenes.scene_loader.run && hook.run == &InitLocalization::Init)
      Add({HookTiming::AfterSceneLoad, scenes.scene_loader.name, scenes.scene_loader.run});
    Add(hook);
  }
}

}  // namespace Tesk
