/*
 * Builds store links, the version number and icon cache paths from the application's identity and
 * the settings. For a store link, an alias goes through GetMarketURL, and GetUTMLink adds campaign
 * parameters to the result. An empty string stands for "no link" along that path. GetMarketURL and
 * GetUTMLink follow the running platform, so the alias must be one made for that platform.
 */
#include "framework/core/const_settings.h"

#include <charconv>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "framework/core/catched_exception.h"
#include "framework/core/tesk_settings.h"

namespace Tesk {
namespace {
struct State {
  ConstSettings::StoreRecordSource store_record = nullptr;
};
State& S() { return eng::ProcessState::Get<State>(); }
}  // namespace

void ConstSettings::SetStoreRecordSource(StoreRecordSource source) { S().store_record = source; }

// Off iOS the alias is the application identifier. On iOS it is the store id, given only when the
// record's bundle id matches this application; without a source or a match it is empty, which
// GetMarketURL then reports as an error.
std::string ConstSettings::GetApplicationAlias(eng::RuntimePlatform platform) {
  const std::string& identifier = eng::Application::identifier();
  if (platform != eng::RuntimePlatform::IPhonePlayer) return identifier;
  StoreRecordSource store_record = S().store_record;
  if (!store_record) return {};
  StoreRecordIds record = store_record();
  return record.bundle_id == identifier ? record.id : std::string();
}

std::string ConstSettings::GetMarketURL(std::string_view app_alias) {
  if (app_alias.size() < 2) {
    eng::log::Error("ConstSettings: GetMarketURL( app_alias ) is empty");
    return {};
  }
  switch (eng::Application::platform()) {
    case eng::RuntimePlatform::OSXPlayer:
    case eng::RuntimePlatform::WindowsPlayer:
      return {};
    case eng::RuntimePlatform::IPhonePlayer:
      return TeskSettings::settings().store_page_base + std::string(app_alias);
    default:
      return std::string(androidMarketPrefix).append(app_alias);
  }
}

std::string ConstSettings::GetUTMLink(std::string_view app_alias, std::string_view utm_source,
                                      std::string_view utm_medium, std::string_view utm_campaign,
                                      std::string_view bundleName) {
  std::string market = GetMarketURL(app_alias);
  // Without a source there is no campaign to describe, so the plain market link is returned and
  // medium and campaign are ignored.
  if (market.empty() || utm_source.empty()) return market;
  std::string link;
  switch (eng::Application::platform()) {
    case eng::RuntimePlatform::IPhonePlayer: {
      const TeskSettingsData& s = TeskSettings::settings();
      link = s.dynamic_link_url + "?link=" + s.store_page_base + std::string(app_alias);
      if (!bundleName.empty())
        link.append("&ibi=").append(bundleName).append("&isi=").append(app_alias);
      link.append("&utm_source=").append(utm_source);
      if (!utm_medium.empty()) link.append("&utm_medium=").append(utm_medium);
      if (!utm_campaign.empty()) link.append("&utm_campaign=").append(utm_campaign);
      return link.append("&efr=1");
    }
    case eng::RuntimePlatform::Android:
      // The separators inside the referrer are percent-encoded (%3D is '=', %26 is '&') so that
      // the campaign pairs stay one parameter: source "a" and medium "b" give
      // "&referrer=utm_source%3Da%26utm_medium%3Db".
      link = market + "&referrer=utm_source%3D" + std::string(utm_source);
      if (!utm_medium.empty()) link.append("%26utm_medium%3D").append(utm_medium);
      if (!utm_campaign.empty()) link.append("%26utm_campaign%3D").append(utm_campaign);
      return link;
    default:
      return market;
  }
}

std::string ConstSettings::GetApplicationMarketURL() {
  std::string alias = GetApplicationAlias();
  return GetUTMLink(alias, "OpenSelf", "tesk_referral", {}, alias);
}

// Joins all digits and drops the rest, so "1.2.3" gives 123. Text without digits, or a number too
// large for 32 bits, gives 1.
uint32_t ConstSettings::GetVersionNumber(std::string_view version_str) {
  std::string digits;
  for (char c : version_str)
    if (c >= '0' && c <= '9') digits += c;
  uint32_t number = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return 1;
  return number;
}

std::optional<std::string> ConstSettings::GetStorageIconPath(std::string_view alias) {
  if (alias.empty()) return std::nullopt;
  std::string folder = eng::Paths::persistentDataPath() + "/" + std::string(cacheIconsFolder) + "/";
  if (!eng::Files::MakeFolders(folder)) {
    // The exception is made but not thrown, only so that the failure is logged in the usual
    // caught-exception form.
    CatchedException::Log("Create storage icon",
                          std::make_exception_ptr(std::runtime_error("cannot create " + folder)));
    return std::nullopt;
  }
  // Only the part before the first '/' names the file: "a/b" gives "a.png". The folder exists by
  // now, but the icon itself may not.
  return folder + std::string(alias.substr(0, alias.find('/'))) + ".png";
}

}  // namespace Tesk
