// The framework's project-wide settings record, with the values a new record has. It is
// read from the assets' settings file "ProjectSettings"; every host the framework calls is
// here, not in code.
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/input.h"
#include "framework/core/audio_group_settings.h"
#include "framework/core/language.h"
#include "framework/core/path_info.h"
#include "framework/core/transition_method.h"

namespace Tesk {

struct TeskSettingsData {
  using Language = Languages::Language;

  std::string android_policy_url = "https://fieldshot.example/privacy/android";
  std::string ios_policy_url = "https://fieldshot.example/privacy/ios";
  std::string android_terms_url = "https://fieldshot.example/terms/android";
  std::string ios_terms_url = "https://fieldshot.example/terms/ios";
  std::string click_btn_sound = "Button - Click";
  bool audio_controller_debug = false;
  Language audio_standard_lang = Language::Russian;  // voice files without a language folder
  std::vector<Audio::AudioGroupSettings> audio_groups = {
      {false, false, 0.8f}, {false, false, 1.0f}, {true, true, 0.3f}};  // in group order
  bool scene_loader_debug = false;
  float transition_duration = 0.5f;  // seconds
  std::string first_scene_name = "MainMenu";
  std::string video_player_scene_name = "VideoPlayer";
  std::string splash_video_path;  // a movie before the first scene when not empty
  SceneManagement::TransitionMethod transition_method = SceneManagement::TransitionMethod::Tween;
  std::vector<Language> available_languages = {Language::English, Language::Russian};
  std::vector<Language> localized_local_storage;
  uint8_t locale_text_format = 0;  // 0: no text tables are loaded
  PathInfo localized_text_path{"LanguageText/Text", ""};
  bool asset_bundle_storage_enabled = false;
  std::string global_bundle_storage_path;
  uint32_t custom_global_assets_version = 0xFFFFFFFF;  // see global_assets_version()
  std::vector<PathInfo> asssetbundle_pathes;
  bool experimental_logic = false;
  bool portrait_orientation_only = false;
  bool static_awake_initialization = true;
  eng::KeyCode resized_capture_hotkey = SDLK_F12;  // the screenshot key
  bool locking_capture_aspects = false;

  // Base, alternative and data-folder addresses of the product's content service.
  std::string content_service_url = "https://fieldshot.example/content/";
  std::string content_service_alt_url = "https://content.fieldshot.example/";
  std::string content_data_url = "https://fieldshot.example/content/data/";
  // An iOS store page is this followed by the numeric store id.
  std::string store_page_base = "https://fieldshot.example/store/app/id";
  // The store's web page of an Android application is this followed by its identifier: what a
  // market link opens on a desktop.
  std::string market_page_base = "https://fieldshot.example/store/apps/details?id=";
  // The link host that carries iOS referral links to the store page.
  std::string dynamic_link_url = "https://fieldshot.example/link/";
  // The store's web site and the iOS store lookup service (scheme and host) that the store
  // information reads this application's entry from; empty: that one is never asked.
  std::string store_site_url;
  std::string store_lookup_url;

  // The IP geolocation and current-weather services (scheme and host) and the weather
  // service's key. The key is a secret: it is never logged and empty until a user sets one.
  std::string weather_location_url = "http://ip-api.com";
  std::string weather_service_url = "https://api.openweathermap.org";
  std::string weather_api_key;

  // The address of the remote config, a JSON object of values by key; empty: no remote
  // values, every read takes its default.
  std::string remote_config_url;

  // The four digits that open the gate to the hidden menu. A secret like the key: set by
  // testers (never shipped), never logged, masked in the dump; until then the gate stays shut.
  std::string hidden_menu_code;

  // A PEM file whose certificates web requests trust in addition to the system's (empty:
  // none), so that a loopback HTTPS server can be reached with verification left on.
  std::string extra_ca_file;

  // Local notifications on the desktop through the session bus's notification service; off:
  // off Android scheduling a notification does nothing.
  bool desktop_notifications = false;

  // 1 when custom_global_assets_version is 0xFFFFFFFF, the application's version number
  // when it is 0, otherwise the value itself.
  uint32_t global_assets_version() const;
  // Empty when custom_global_assets_version is 0xFFFFFFFF, otherwise the decimal version.
  std::string global_assets_version_folder() const;

  bool operator==(const TeskSettingsData&) const = default;
};

}  // namespace Tesk
