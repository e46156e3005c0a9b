/*
 * Maintains the application's store record and refreshes it from the store over the web. Reads go
 * from memory to the cache file and then to the entry shipped with the assets. A refresh runs when
 * the cache is stale or the caller insists; callers that arrive meanwhile join the request under
 * way, and a parsed answer replaces the record in memory and, outside the editor, in the cache.
 * Installation offers the record to the constant settings and the framework dump.
 */
#include "framework/platform_services/store_info.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "engine/core/routine.h"
#include "engine/net/web_request.h"
#include "framework/core/catched_exception.h"
#include "framework/core/const_settings.h"
#include "framework/core/routine_runner.h"
#include "framework/core/tesk_settings.h"
#include "framework/core/utils.h"
#include "framework/platform_services/store_info_loader.h"
#include "framework/services/framework_dump.h"

namespace Tesk::AppStore {
namespace {

using nlohmann::json;

// The cache and the built-in entries hold one record; a few kilobytes.
constexpr eng::ReadLimit kEntryLimit{1 << 20, "a store information file"};

// One refresh under way: every caller waiting on it, and the entry its answer fills.
struct Refresh {
  // Finish drops this once the answer is parsed; callers that were given the request hold their
  // own share of it.
  std::shared_ptr<eng::WebRequest> request;
  std::vector<ApplicationInfo::Result> callbacks;
  eng::RuntimePlatform platform = eng::RuntimePlatform::Android;
  // Holds the bundle id when the request is sent. The Android page parser is given this record to
  // work from, while the iOS parser gets only the answer's text.
  ApplicationInfo info;
};

// The refresh is set from just before the request is sent until its answer is handled, and that is
// how UpdateCurrent knows whether to join one.
struct State {
  std::optional<ApplicationInfo> current;
  std::shared_ptr<Refresh> refresh;
};

State& S() { return eng::ProcessState::Get<State>(); }

std::string CachePath() {
  return eng::Paths::temporaryCachePath() + "/" + std::string(ApplicationInfo::fileName) + ".json";
}

bool IsIos(eng::RuntimePlatform platform) { return platform == eng::RuntimePlatform::IPhonePlayer; }

// An empty callback is allowed, and an exception ends here, so one failing caller does not keep
// the others from their answer.
void Call(const ApplicationInfo::Result& result, const std::optional<ApplicationInfo>& info) {
  if (!result) return;
  try {
    result(info);
  } catch (...) {
    CatchedException::Log("ApplicationInfo result");
  }
}

// A missing or empty file quietly counts as no entry; one that cannot be read or parsed is logged,
// with `what` at the front, and gives none either.
std::optional<ApplicationInfo> ReadEntryFile(const std::string& path, std::string_view what) {
  if (!eng::Files::Exists(path)) return std::nullopt;
  std::string error;
  std::optional<std::string> text = eng::Files::Read(path, kEntryLimit, &error);
  if (text && text->empty()) return std::nullopt;
  // A failed read is wrapped as a failed parse, so that both reach the one log line below.
  eng::ReadResult<ApplicationInfo> entry =
      text ? ApplicationInfo::FromJson(*text) : eng::ReadResult<ApplicationInfo>::Fail(error);
  if (!entry) eng::log::Error(std::string(what) + ": " + path + ": " + entry.error);
  return entry.value;
}

// The answer is now the entry in use and, with its time, what the next run starts from.
void StoreInCache(const ApplicationInfo& info) {
  // Set before the editor check: in the editor the answer serves this session, but neither the
  // time nor the file is written.
  S().current = info;
  if (Utils::isEditor()) return;
  Utils::SetCurrentTimeToPref(ApplicationInfo::updateTimeStampPref);
  if (!eng::Files::Write(CachePath(), ApplicationInfo::ToJson(info)))
    eng::log::Error("Save Curren Application info to cache: cannot write " + CachePath());
}

void Finish(const std::shared_ptr<Refresh>& refresh) {
  // Refers to the object that refresh->request owns, so the reset further down must stay after the
  // last use of it.
  const eng::WebRequest& request = *refresh->request;
  std::optional<ApplicationInfo> entry;
  if (!request.error().empty())
    eng::log::Warning("Load Application Page error:" + request.error());
  else if (request.text().empty())
    eng::log::Error("Application info loaded empty data");
  else if (IsIos(refresh->platform))
    entry = ApplicationInfoLoader::ParseiOSLookup(request.text());
  else
    entry = ApplicationInfoLoader::ParseAndroidPage(request.text(), std::move(refresh->info));
  // Without an entry, the record in use and the stored time stay as they were, and the callbacks
  // receive an empty optional.
  if (entry) StoreInCache(*entry);
  // Cleared first, so that a caller may start the next refresh from its callback.
  if (S().refresh == refresh) S().refresh.reset();
  refresh->request.reset();
  for (const ApplicationInfo::Result& result : refresh->callbacks) Call(result, entry);
}

eng::Routine AwaitRefresh(std::shared_ptr<Refresh> refresh) {
  while (!refresh->request->isDone()) co_await eng::NextFrame{};
  Finish(refresh);
}

// A cache the system has cleared is as good as none, whatever the stored time says.
bool IsFresh() {
  // No stored time means stale. So does a negative age, as after the clock was set back; otherwise
  // the cache would count as fresh until the clock caught up.
  std::optional<double> seconds = ApplicationInfo::age();
  return seconds && *seconds >= 0 && *seconds < ApplicationInfo::kRefreshSeconds &&
         eng::Files::Exists(CachePath());
}

// A text member may come as a whole number (the lookup's ids).
void ReadText(const json& record, const char* name, std::string& field) {
  // An absent or null member leaves the field as it was. The number 123 becomes "123"; a flag, a
  // fraction, a list or an object throws, which makes FromJson reject the whole record.
  if (!record.contains(name) || record[name].is_null()) return;
  const json& value = record[name];
  if (value.is_string())
    field = value.get<std::string>();
  else if (value.is_number_integer())
    field = value.dump();
  else
    throw std::runtime_error(std::string("member '") + name + "' is not a text");
}

}  // namespace

std::string ApplicationInfo::imageURL() const {
  return ipadScreenshotUrls.empty() ? std::string() : ipadScreenshotUrls.front();
}

// Replaces the whole list, so any further screenshots are lost.
void ApplicationInfo::set_imageURL(std::string url) { ipadScreenshotUrls = {std::move(url)}; }

std::string ApplicationInfo::ToJson(const ApplicationInfo& info) {
  // In the record's order, as the lookup gives it.
  nlohmann::ordered_json record = {{"artworkUrl100", info.artworkUrl100},
                                   {"ipadScreenshotUrls", info.ipadScreenshotUrls},
                                   {"trackName", info.trackName},
                                   {"description", info.description},
                                   {"trackId", info.trackId},
                                   {"artistId", info.artistId},
                                   {"version", info.version},
                                   {"bundleId", info.bundleId},
                                   {"updateDisabled", info.updateDisabled}};
  // Text taken from a web page may hold broken UTF-8; it is replaced here, where the default
  // handling would throw.
  return record.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Both a syntax error and a member of the wrong type throw inside and come back as a failed
// result, so a half-filled record is not returned.
eng::ReadResult<ApplicationInfo> ApplicationInfo::FromJson(std::string_view text) {
  try {
    json record = json::parse(text);
    if (!record.is_object()) return eng::ReadResult<ApplicationInfo>::Fail("not a JSON object");
    ApplicationInfo info;
    ReadText(record, "artworkUrl100", info.artworkUrl100);
    ReadText(record, "trackName", info.trackName);
    ReadText(record, "description", info.description);
    ReadText(record, "trackId", info.trackId);
    ReadText(record, "artistId", info.artistId);
    ReadText(record, "version", info.version);
    ReadText(record, "bundleId", info.bundleId);
    if (record.contains("ipadScreenshotUrls") && !record["ipadScreenshotUrls"].is_null())
      info.ipadScreenshotUrls = record["ipadScreenshotUrls"].get<std::vector<std::string>>();
    if (record.contains("updateDisabled") && !record["updateDisabled"].is_null())
      info.updateDisabled = record["updateDisabled"].get<bool>();
    return eng::ReadResult<ApplicationInfo>::Ok(std::move(info));
  } catch (const std::exception& e) {
    return eng::ReadResult<ApplicationInfo>::Fail(std::string("JSON: ") + e.what());
  }
}

std::optional<ApplicationInfo> ApplicationInfo::GetCurrent() {
  State& s = S();
  // An entry once found stays in memory until a refresh replaces it. While there is none, each
  // call looks at the files again.
  if (!s.current) s.current = ReadEntryFile(CachePath(), "Read AppStore Info from Cache");
  if (!s.current) s.current = GetCurrentFromResources(eng::Application::platform());
  return s.current;
}

std::optional<ApplicationInfo> ApplicationInfo::GetCurrentFromResources(
    eng::RuntimePlatform platform) {
  std::string_view asset;
  switch (platform) {
    case eng::RuntimePlatform::Android:
    // A Linux player shares the Android entry; platforms not listed have none.
    case eng::RuntimePlatform::LinuxPlayer:
      asset = "AndroidAppStoreInfo";
      break;
    case eng::RuntimePlatform::IPhonePlayer:
      asset = "iOSAppStoreInfo";
      break;
    default:
      return std::nullopt;
  }
  return ReadEntryFile(eng::Paths::assetsPath() + "/text/" + std::string(asset) + ".json",
                       "Read AppStore Info from Resources");
}

// Returns the request when an answer is still to come, and the callback then runs from Finish. A
// null result means that the callback has already run, inside this call, with the current entry.
std::shared_ptr<eng::WebRequest> ApplicationInfo::UpdateCurrent(Result result, bool force) {
  State& s = S();
  // `force` plays no part here, because the request under way will bring a new answer anyway.
  if (s.refresh) {
    s.refresh->callbacks.push_back(std::move(result));
    return s.refresh->request;
  }
  if (!force && IsFresh()) {
    Call(result, GetCurrent());
    return nullptr;
  }
  const eng::RuntimePlatform platform = eng::Application::platform();
  const std::string& identifier = eng::Application::identifier();
  std::string url =
      IsIos(platform)
          ? ApplicationInfoLoader::GetiOSAppInfoURL(identifier, Languages::Language::English)
          : ApplicationInfoLoader::GetAndroidAppInfoURL(identifier, Languages::Language::English);
  // Without an address nothing can be fetched, so the caller gets the current entry even when it
  // is stale or a refresh was forced.
  if (url.empty()) {
    eng::log::Info("ApplicationInfo: the settings name no store address; the entry stands");
    Call(result, GetCurrent());
    return nullptr;
  }
  auto refresh = std::make_shared<Refresh>();
  // Stored with the request, so that the answer is parsed as the kind of page that was asked for.
  refresh->platform = platform;
  refresh->info.bundleId = identifier;
  refresh->callbacks.push_back(std::move(result));
  refresh->request = eng::WebRequest::Get(std::move(url));
  refresh->request->SetHeader("User-Agent", ApplicationInfoLoader::userAgent)
      .SetTimeouts(ApplicationInfoLoader::kConnectSeconds, ApplicationInfoLoader::kTotalSeconds)
      .SetMaxBodyBytes(ApplicationInfoLoader::kMaxPageBytes);
  s.refresh = refresh;
  // Taken now because the next line moves `refresh` away, and Finish later clears the request
  // inside it.
  std::shared_ptr<eng::WebRequest> request = refresh->request->Send();
  RoutineRunner::Start(AwaitRefresh(std::move(refresh)));
  return request;
}

std::optional<double> ApplicationInfo::age() {
  return Utils::GetSecondsPassed(updateTimeStampPref);
}

void InstallStoreInfo() {
  // Given as a function that asks for the record at each call, so a call after a refresh sees the
  // new ids; without a record it returns default ones.
  ConstSettings::SetStoreRecordSource([] {
    std::optional<ApplicationInfo> current = ApplicationInfo::GetCurrent();
    return current ? ConstSettings::StoreRecordIds{current->bundleId, current->trackId}
                   : ConstSettings::StoreRecordIds{};
  });
  eng::Application::SetMarketPageBaseSource([] { return TeskSettings::settings().market_page_base; });
  AddFrameworkDumpPart("store_info", [] {
    std::optional<ApplicationInfo> current = ApplicationInfo::GetCurrent();
    std::optional<double> seconds = ApplicationInfo::age();
    // The record's text is parsed back so that it nests in the dump as an object and not as a
    // quoted string; a missing record or age shows as null.
    return json{{"record", current ? json::parse(ApplicationInfo::ToJson(*current)) : json()},
                {"age", seconds ? json(*seconds) : json()}};
  });
}

}  // namespace Tesk::AppStore
