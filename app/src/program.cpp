/*
 * Brings the program up to the point where its first scene can be started. The order is engine,
 * settings, window, then the registration of scenes, hooks and dump sections, and last a check
 * that the chosen scene exists. Each failure is returned as an exit code, and those that come
 * after a successful engine start shut the engine down first.
 */
#include "app/program.h"

#include <cstdio>

#include "app/game_scene.h"
#include "engine/core/scene.h"
#include "engine/net/web_request.h"
#include "engine/render/window.h"
#include "engine_links.h"
#include "framework/audio/audio_dump.h"
#include "framework/audio/sound_table.h"
#include "framework/core/settings_loader.h"
#include "framework/core/tesk_settings.h"
#include "framework/diagnostics/diagnostics_dump.h"
#include "framework/diagnostics/quality_settings_menu.h"
#include "framework/localization/languages.h"
#include "framework/platform_services/in_app_update.h"
#include "framework/platform_services/notifications.h"
#include "framework/platform_services/rate_me_module.h"
#include "framework/platform_services/remote_config.h"
#include "framework/platform_services/store_info.h"
#include "framework/scenes/scenes_startup.h"
#include "framework/services/framework_dump.h"
#include "framework/services/startup_hooks.h"
#include "framework/ui/ui_dump.h"
#include "game/gameplay/rate_me_offer.h"
#include "game/shell/shell_dump.h"
#include "game/shell/tween_init.h"
#include "hidden_menu_extensions.h"
#include "scenes.h"

namespace app {

// Returns 0 when the program is ready, 1 when the window does not open, and 2 when the engine, the
// settings or a scene name is at fault. The options are taken by value because the product data is
// filled in here.
int StartProgram(eng::EngineOptions options, const char* window_title,
                 const std::function<void()>& after_engine_init) {
  options.product = {"fieldshot", "com.fieldshot.game", FIELDSHOT_VERSION};
  if (auto error = eng::Engine::Init(options)) {
    std::fprintf(stderr, "fieldshot: %s\n", error->c_str());
    return 2;
  }
  if (after_engine_init) after_engine_init();
  if (auto error = Tesk::LoadSettings()) {
    std::fprintf(stderr, "fieldshot: %s\nTry 'fieldshot --help'.\n", error->c_str());
    eng::Engine::Shutdown();
    return 2;
  }
  if (!eng::Window::Open(window_title)) {
    eng::Engine::Shutdown();
    return 1;
  }
  // The path comes from the settings, so this follows LoadSettings; it precedes
  // RemoteConfig::Start so that requests made from there on find the extra CA file set.
  eng::WebRequests::SetExtraCaFile(Tesk::TeskSettings::settings().extra_ca_file);
  Tesk::Services::RemoteConfig::Start();
  RegisterScenes();
  Tesk::RegisterStartupHooks({"TweenInit.Init", &TweenInit::Init},
                             Tesk::SceneManagement::SceneStartupHooks());
  Tesk::Services::InAppUpdate::AddStartupHook();
  AddShellDumpSections();
  Tesk::AddFrameworkDumpSection();
  Tesk::Diagnostics::AddDiagnosticsDumpPart();
  RegisterHiddenMenuExtensions();
  Tesk::RateMePlugin::RateMeModule::AddDumpPart();
  Tesk::QualitySettingsMenu::Install();
  Tesk::NativeNotifications::Start();
  RateMePlugin::RateMeOffer::Register();
  Tesk::SceneManagement::AddSceneDumpParts();
  Tesk::AddUiDumpParts();
  Tesk::Audio::AddAudioDumpSection();
  Tesk::AppStore::InstallStoreInfo();
  // Voice clips follow the language the player chose.
  Tesk::Audio::SoundTable::SetLanguageQuery(&Languages::GetLanguage);
  LinkEngineLayers();
  // A negative index means an unregistered name, so this check has to follow RegisterScenes. For
  // example, "demo" passes because it is registered there.
  if (!options.start_scene.empty() && eng::SceneManager::GetBuildIndex(options.start_scene) < 0) {
    std::fprintf(stderr, "fieldshot: --scene: no scene named '%s'\n", options.start_scene.c_str());
    eng::Engine::Shutdown();
    return 2;
  }
  // The start-up transition goes there: a scene the build lacks would never be reached.
  const std::string& first = Tesk::TeskSettings::settings().first_scene_name;
  if (options.start_scene.empty() && eng::SceneManager::GetBuildIndex(first) < 0) {
    std::fprintf(stderr, "fieldshot: first_scene_name: no scene named '%s'\n", first.c_str());
    eng::Engine::Shutdown();
    return 2;
  }
  return 0;
}

}  // namespace app
