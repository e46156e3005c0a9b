/*
 * Gives the program one static entry to remote values, backed by a single service held in process
 * state. The service is chosen at the first need: a web-backed one when the settings name an
 * address, otherwise, or if its start throws, the invalid one. Typed getters share one path that
 * turns failures into the caller's default or rethrows them. A custom service must be set before
 * that first need, because the first service stays.
 */
#include "framework/platform_services/remote_config.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "framework/core/next_frame_call.h"
#include "framework/core/tesk_settings.h"
#include "framework/platform_services/remote_config_service.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/services/framework_dump.h"
#include "remote_config_web_source.h"

namespace Tesk::Services {
namespace {

struct State {
  std::shared_ptr<RemoteConfig::IService> service;
};
State& S() { return eng::ProcessState::Get<State>(); }

const std::string kStandByIdentifier = "RemoteConfig update";

// A failed start is logged and falls through to the last line, so the caller receives a service in
// either case.
std::shared_ptr<RemoteConfig::IService> Choose() {
  const std::string& url = TeskSettings::settings().remote_config_url;
  if (!url.empty()) {
    try {
      RemoteConfigWebSource::Options options;
      options.url = url;
      options.cache_path = eng::Paths::persistentDataPath() + "/remote_config.json";
      return ConfigService::Start(std::make_shared<RemoteConfigWebSource>(std::move(options)));
    } catch (const std::exception& e) {
      eng::log::Exception("RemoteConfig", e);
    }
  }
  return std::make_shared<RemoteConfig::InvalidService>();
}

// The getters' common part: the value, or on failure the default (logged unless the key is
// simply absent), or with `rethrow` the failure.
template <class T, class Get>
T Read(T default_value, bool rethrow, Get get) {
  // KeyNotFoundError is itself a std::exception, so its handler must come first; in the other
  // order each absent key would log a warning.
  try {
    return get(RemoteConfig::service());
  } catch (const KeyNotFoundError&) {
    if (rethrow) throw;
  } catch (const std::exception& e) {
    if (rethrow) throw;
    eng::log::Warning(std::string(e.what()) + "; the default is used");
  }
  return default_value;
}

}  // namespace

KeyNotFoundError::KeyNotFoundError(const std::string& key)
    : std::out_of_range("The given key '" + key + "' was not present in the remote config.") {}

const std::string& RemoteConfig::InvalidService::identifier() const { return kStandByIdentifier; }

void RemoteConfig::Start() {
  // Called for its effect: the service is chosen now, so a web fetch begins here and not at the
  // first read.
  service();
  AddFrameworkDumpPart("remote_config", &DumpState);
}

void RemoteConfig::UseService(std::shared_ptr<IService> service) {
  // A null or a second service is ignored. References returned by service() point to the first
  // one, and replacing it could leave them dangling.
  if (service && !S().service) S().service = std::move(service);
}

RemoteConfig::IService& RemoteConfig::service() {
  State& s = S();
  if (!s.service) s.service = Choose();
  return *s.service;
}

// Looks at the state directly, so that merely asking does not choose and start a service; without
// one the answer is false.
bool RemoteConfig::IsUpdated() { return S().service && S().service->isDone(); }

void RemoteConfig::Update(Action callback) {
  // The callback runs inside this call when the values are ready. Otherwise it is offered to the
  // service as a copy, which leaves the original to move to the next frame if the service refuses
  // it.
  IService& s = service();
  if (s.isDone()) {
    if (callback) callback();
    return;
  }
  // Finished since the check: the list is closed and its handlers are on the next frame.
  if (callback && !s.AddOnUpdated(callback)) NextFrameCall::Add(std::move(callback));
}

void RemoteConfig::UpdateWhileSceneLoading() {
  // Makes sure the shared pointer read on the next line is set; the loader's queue needs that
  // pointer, not the reference returned here.
  service();
  const std::shared_ptr<IService>& s = S().service;
  const auto& queued = SceneManagement::SceneLoaderBase::loadables();
  // Repeated calls before a scene load would otherwise queue the same service several times.
  if (std::find(queued.begin(), queued.end(), s) == queued.end())
    SceneManagement::SceneLoaderBase::AddLoadable(s);
}

std::string RemoteConfig::GetString(const std::string& key, std::string defaultValue,
                                    bool throwOnNotFound) {
  return Read(std::move(defaultValue), throwOnNotFound,
              [&](IService& s) { return s.GetString(key); });
}

int32_t RemoteConfig::GetInt(const std::string& key, int32_t defaultValue, bool throwOnNotFound) {
  return Read(defaultValue, throwOnNotFound, [&](IService& s) { return s.GetInt(key); });
}

bool RemoteConfig::GetBool(const std::string& key, bool defaultValue, bool throwOnNotFound) {
  return Read(defaultValue, throwOnNotFound, [&](IService& s) { return s.GetBool(key); });
}

RemoteConfig::Dictionary RemoteConfig::GetDictionary(const std::string& key,
                                                     Dictionary defaultValue,
                                                     bool throwOnNotFound) {
  return Read(std::move(defaultValue), throwOnNotFound,
              [&](IService& s) { return s.GetDictionary(key); });
}

nlohmann::json RemoteConfig::DumpState() {
  const std::shared_ptr<IService>& s = S().service;
  nlohmann::json j = {{"done", s && s->isDone()},
                      {"last_fetch_ok", nullptr},
                      {"error", ""},
                      {"keys", nlohmann::json::array()}};
  // Only a ConfigService can tell more than whether it is done. While its fetch is under way
  // last_fetch_ok stays null, which sets it apart from a failed one, shown as false.
  if (auto config = std::dynamic_pointer_cast<ConfigService>(s)) {
    if (config->isDone()) {
      j["error"] = config->fetchError();
      j["last_fetch_ok"] = config->fetchError().empty();
    }
    j["keys"] = config->activeKeys();
  }
  return j;
}

}  // namespace Tesk::Services
