// Where the store information asks for this application's entry, and how it reads the answer:
// the Android store's details page (HTML) or the iOS store lookup (JSON).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "framework/core/language.h"
#include "framework/platform_services/store_info.h"

namespace Tesk::AppStore {

class ApplicationInfoLoader {
 public:
  static constexpr std::string_view userAgent =
      "Mozilla/5.0 (Windows; U; WindowsNT 5.1; en-US; rv1.8.1.6) Gecko/20070725 "
      "Firefox/2.0.0.6";
  // A details page is some hundreds of kilobytes; anything far larger is not one.
  static constexpr size_t kMaxPageBytes = size_t(4) << 20;
  static constexpr float kConnectSeconds = 10, kTotalSeconds = 30;

  // The settings' store site + "/store/apps/details?id=<appId>&hl=<code>"; empty when the
  // settings name no store site.
  static std::string GetAndroidAppInfoURL(std::string_view appId, Languages::Language lang);
  // The settings' lookup service + "/<country>/lookup?bundleId=<appId>" (or "?id=<id>");
  // empty when the settings name no lookup service.
  static std::string GetiOSAppInfoURL(std::string_view appId, Languages::Language lang);
  static std::string GetiOSAppInfoURLByiTunesId(std::string_view id, Languages::Language lang);
  // The store pages' code of `lang`: the Android language code, or the iOS country code.
  static std::string_view GetLanguageISO2(Languages::Language lang, eng::RuntimePlatform platform);

  // Fills `info` from a details page; none (with the page kept in "LastPageAdContent.data" in
  // the cache folder) when the page has no icon of the expected size.
  static std::optional<ApplicationInfo> ParseAndroidPage(std::string_view body,
                                                         ApplicationInfo info);
  // The first entry of a lookup answer; none for an empty list or an answer of another form.
  static std::optional<ApplicationInfo> ParseiOSLookup(std::string_view body);
  // The bytes as UTF-8 text, each byte that does not belong to a whole sequence (as at the
  // edges of a window cut from a page) replaced by U+FFFD.
  static std::string DecodeUtf8(std::string_view bytes);
};

}  // namespace Tesk::AppStore
