/*
 * Takes a source through two stages, the kept values and then a fresh fetch, and answers typed
 * reads from whatever set is active at that moment, even before the fetch ends. Finish marks the
 * end once and moves the update handlers to the next frame. A scene load can step an enumerator
 * that watches the same end but gives up after a time limit. Getters accept several JSON forms of
 * a type and throw on the rest, leaving defaults to the caller.
 */
#include "framework/platform_services/remote_config_service.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/core/catched_exception.h"
#include "framework/core/next_frame_call.h"

namespace Tesk::Services {
namespace {

const std::string kIdentifier = "Remote Config update";

// What a scene switch steps while it waits for the values: it ends when they are ready, or
// after scene_wait_seconds of unscaled time, so that a silent service cannot hold the switch.
class SceneWait final : public eng::IEnumerator {
 public:
  explicit SceneWait(std::shared_ptr<const ConfigService> service) : service_(std::move(service)) {}
  bool MoveNext() override {
    if (service_->isDone()) return false;
    float now = eng::Time::unscaledTime();
    // The clock starts at the first step, not at construction, so time spent waiting in a queue
    // does not count against the limit.
    if (started_ < 0) started_ = now;
    if (now - started_ < ConfigService::scene_wait_seconds) return true;
    eng::log::Warning("RemoteConfig: no values after " +
                      std::to_string(int(ConfigService::scene_wait_seconds)) +
                      " s; the scene switch goes on without them");
    return false;
  }

 private:
  std::shared_ptr<const ConfigService> service_;
  float started_ = -1;  // unscaled seconds at the first step
};

[[noreturn]] void Refuse(const std::string& key, const nlohmann::json& value, const char* kind) {
  throw std::invalid_argument("RemoteConfig: the value of '" + key + "' is not " + kind + ": " +
                              value.dump());
}

[[noreturn]] void Beyond32Bits(const std::string& key, const std::string& text) {
  throw std::out_of_range("RemoteConfig: the value of '" + key + "' is beyond 32 bits: " + text);
}

// The range is checked in 64 bits before narrowing: 2147483647 passes, while 2147483648 throws
// instead of turning negative.
int32_t To32Bits(const std::string& key, int64_t value) {
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    Beyond32Bits(key, std::to_string(value));
  return int32_t(value);
}

}  // namespace

std::shared_ptr<ConfigService> ConfigService::Start(std::shared_ptr<RemoteConfigSource> source) {
  if (!source) throw std::invalid_argument("ConfigService: no source");
  // Completions that arrive on another thread need the next-frame agent, which only this
  // thread can make.
  NextFrameCall::CheckAgent();
  std::shared_ptr<ConfigService> service(new ConfigService(std::move(source)));
  // The source may outlive the service (a request in flight): its completions hold it weakly.
  std::weak_ptr<ConfigService> weak = service;
  // An error of the kept stage is only logged and the fetch follows regardless, so a damaged file
  // cannot keep fresh values away. If the service is gone by then, no fetch is started.
  service->source_->ActivateKept([weak](const std::string& error) {
    auto self = weak.lock();
    if (!self) return;
    if (!error.empty()) eng::log::Warning("RemoteConfig: " + error);
    self->source_->FetchAndActivate([weak](const std::string& error) {
      if (auto self = weak.lock()) self->Finish(error);
    });
  });
  return service;
}

const std::string& ConfigService::identifier() const { return kIdentifier; }

SceneManagement::RoutinePtr ConfigService::GetEnumerator() {
  return std::make_shared<SceneWait>(shared_from_this());
}

void ConfigService::Finish(const std::string& error) {
  bool expected = false;
  if (!finishing_.compare_exchange_strong(expected, true)) return;  // one end only
  if (!error.empty()) eng::log::Warning("RemoteConfig: " + error + "; the values in use stay");
  // Written before the release store below, so a thread that sees done_ through an acquire load
  // also sees the finished text.
  fetch_error_ = error;
  done_.store(true, std::memory_order_release);
  // The list closes after done_ is set; a caller whose handler is refused can therefore rely on
  // the values being final.
  std::vector<Action> handlers = handlers_.CloseAndTake();
  if (handlers.empty()) return;
  NextFrameCall::Add([handlers = std::move(handlers)] {
    for (const Action& handler : handlers) {
      // Each handler has its own guard, so one that throws does not stop those after it.
      try {
        handler();
      } catch (...) {
        CatchedException::Log("RemoteConfig");
      }
    }
  });
}

// Empty both while the fetch runs and after it succeeds; isDone tells the two apart.
std::string ConfigService::fetchError() const { return isDone() ? fetch_error_ : std::string(); }

std::vector<std::string> ConfigService::activeKeys() const {
  std::vector<std::string> keys;
  // This pointer holds one snapshot for the whole loop, even if a newer set becomes active
  // meanwhile.
  std::shared_ptr<const nlohmann::json> values = source_->Active();
  for (const auto& item : values->items()) keys.push_back(item.key());
  return keys;
}

// The result refers into the snapshot that `keep` owns, so `keep` must outlive it. Without that, a
// fetch ending in between could free the values while they are being read.
const nlohmann::json& ConfigService::Value(const std::string& key,
                                           std::shared_ptr<const nlohmann::json>& keep) const {
  keep = source_->Active();
  auto found = keep->find(key);
  if (found == keep->end()) throw KeyNotFoundError(key);
  return *found;
}

std::string ConfigService::GetString(const std::string& key) {
  std::shared_ptr<const nlohmann::json> keep;
  const nlohmann::json& value = Value(key, keep);
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return {};
  // Other kinds come back as their JSON text: 5 gives "5" and [1,2] gives "[1,2]".
  return value.dump();
}

int32_t ConfigService::GetInt(const std::string& key) {
  std::shared_ptr<const nlohmann::json> keep;
  const nlohmann::json& value = Value(key, keep);
  // The unsigned test must come first, since is_number_integer is true for unsigned numbers too.
  // Without the limit below, 18446744073709551615 would wrap to -1 in the cast and pass as valid.
  if (value.is_number_unsigned()) {
    uint64_t number = value.get<uint64_t>();
    if (number > uint64_t(std::numeric_limits<int64_t>::max())) Beyond32Bits(key, value.dump());
    return To32Bits(key, int64_t(number));
  }
  if (value.is_number_integer()) return To32Bits(key, value.get<int64_t>());
  if (value.is_number_float()) {
    double number = value.get<double>();
    // A float counts only when it is whole: 3.0 gives 3, 3.5 is refused. The range is tested
    // before the cast because converting a double that does not fit is undefined behaviour.
    if (!std::isfinite(number) || number != std::trunc(number)) Refuse(key, value, "an integer");
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max())
      Beyond32Bits(key, value.dump());
    return int32_t(number);
  }
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    int64_t number = 0;
    // The number must fill the whole text: "12" gives 12, but "12px" stops early and is refused,
    // as are a leading space and a plus sign.
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (status == std::errc::result_out_of_range) Beyond32Bits(key, text);
    if (status == std::errc() && end == text.data() + text.size() && !text.empty())
      return To32Bits(key, number);
  }
  Refuse(key, value, "an integer");
}

bool ConfigService::GetBool(const std::string& key) {
  std::shared_ptr<const nlohmann::json> keep;
  const nlohmann::json& value = Value(key, keep);
  if (value.is_boolean()) return value.get<bool>();
  // Only the integers 0 and 1 stand for flags; 2 and the float 1.0 are refused. The words below
  // are case-sensitive, so "True" is refused as well.
  if (value.is_number_integer() && (value == 0 || value == 1)) return value == 1;
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
  }
  Refuse(key, value, "a flag");
}

RemoteConfig::Dictionary ConfigService::GetDictionary(const std::string& key) {
  std::shared_ptr<const nlohmann::json> keep;
  const nlohmann::json& value = Value(key, keep);
  if (value.is_object()) return value.get<RemoteConfig::Dictionary>();
  if (value.is_string()) {
    // A dictionary may also arrive as a string holding an object's JSON. Text that does not parse
    // gives a discarded value, which is no object and so ends in the same refusal.
    nlohmann::json parsed = nlohmann::json::parse(value.get_ref<const std::string&>(), nullptr,
                                                  /*allow_exceptions=*/false);
    if (parsed.is_object()) return parsed.get<RemoteConfig::Dictionary>();
  }
  Refuse(key, value, "a dictionary");
}

}  // namespace Tesk::Services
