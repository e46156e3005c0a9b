// Fixed values of the framework and the builders of store links and version numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/application.h"

namespace Tesk {

class ConstSettings {
 public:
  static constexpr std::string_view version = "7.9.6";  // of the framework
  static constexpr std::string_view cacheIconsFolder = "TeskPromo";
  static constexpr std::string_view androidMarketPrefix = "market://details?id=";

  // The ids of the store record the store information keeps, for iOS store links.
  struct StoreRecordIds {
    std::string bundle_id;  // the application identifier the record is for
    std::string id;         // the numeric store id
  };
  using StoreRecordSource = StoreRecordIds (*)();
  // Set by the store information; until then iOS has no store id.
  static void SetStoreRecordSource(StoreRecordSource source);

  // The application identifier; on iOS the numeric store id of the current store record
  // when that record is this application's, otherwise empty.
  static std::string GetApplicationAlias(
      eng::RuntimePlatform platform = eng::Application::platform());
  // The store page of `app_alias`: empty (logged) for an alias under 2 characters, and on
  // macOS and Windows; the iOS store page; elsewhere the Android market link.
  static std::string GetMarketURL(std::string_view app_alias);
  // The store link with a referral of the given keys (empty ones left out).
  static std::string GetUTMLink(std::string_view app_alias, std::string_view utm_source,
                                std::string_view utm_medium, std::string_view utm_campaign,
                                std::string_view bundleName);
  // This application's own store link, referred from itself.
  static std::string GetApplicationMarketURL();
  // Every decimal digit of the text read as one number ("1.2.3" gives 123); 1 for none or
  // for a number too large.
  static uint32_t GetVersionNumber(std::string_view version_str = eng::Application::version());
  // "<data folder>/TeskPromo/<alias up to its first '/'>.png", the folder made when missing;
  // none for an empty alias or a folder that cannot be made.
  static std::optional<std::string> GetStorageIconPath(std::string_view alias);
};

}  // namespace Tesk
