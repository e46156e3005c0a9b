// This application's entry in its store (name, icon, screenshot, description, version,
// developer): in memory, in a cache file, or built in, and refreshed from the store's public
// page at most every two days. Nothing in the game asks for a refresh: it reads the entry.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/read_result.h"

namespace eng {
class WebRequest;
}

namespace Tesk::AppStore {

// The field names are those of the iOS store lookup's JSON, which is also the cache's form.
struct ApplicationInfo {
  static constexpr std::string_view fileName = "AppStoreInfo";
  static constexpr std::string_view androidAccountIdPrefix = "store/apps/dev";
  static constexpr std::string_view updateTimeStampPref = "AppStoreInfoUpdateTime";
  static constexpr double kRefreshSeconds = 2 * 86400.0;

  std::string artworkUrl100;  // the icon's address
  std::vector<std::string> ipadScreenshotUrls;
  std::string trackName;
  std::string description;
  std::string trackId;   // the iOS store id
  std::string artistId;  // the developer's id
  std::string version;
  std::string bundleId;
  bool updateDisabled = false;

  const std::string& name() const { return trackName; }
  const std::string& iconURL() const { return artworkUrl100; }
  const std::string& accountId() const { return artistId; }
  // The first screenshot, empty when there is none; setting it makes it the only one.
  std::string imageURL() const;
  void set_imageURL(std::string url);

  bool operator==(const ApplicationInfo&) const = default;

  using Result = std::function<void(const std::optional<ApplicationInfo>&)>;

  // In memory, else the cache file, else the built-in entry, else none.
  static std::optional<ApplicationInfo> GetCurrent();
  // The built-in entry of the platform's store: the Android one for Android and Linux (whose
  // store links are Android's), the iOS one for iOS, none elsewhere or for an empty asset.
  static std::optional<ApplicationInfo> GetCurrentFromResources(eng::RuntimePlatform platform);
  // Unless `force`, an entry refreshed less than two days ago is answered at once (a stored
  // time in the future, or a cache file gone, counts as expired). Otherwise the running refresh
  // takes `result`, or a new one starts. `result` runs once, with none when the refresh fails.
  // Returns the running request, or none when answered at once (also when the settings name no
  // store address).
  static std::shared_ptr<eng::WebRequest> UpdateCurrent(Result result, bool force = false);
  // Seconds since the last refresh (negative for a stored time ahead of the clock); none
  // before the first.
  static std::optional<double> age();

  // The record as JSON (the cache's form), and back: texts may come as numbers (the lookup's
  // ids); a member of another type refuses the whole record. Missing members stay empty.
  static std::string ToJson(const ApplicationInfo& info);
  static eng::ReadResult<ApplicationInfo> FromJson(std::string_view text);
};

// Connects the store information to the rest of the program: iOS store links take the id of
// the current entry, the desktop opens store links at the settings' store page base, and the
// dump gains framework.store_info.
void InstallStoreInfo();

}  // namespace Tesk::AppStore
