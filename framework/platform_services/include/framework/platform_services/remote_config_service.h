// The config service: on creation it activates the values kept from an earlier session, then
// fetches the current ones and activates them, and is done whether or not either worked. Its
// handlers then run once, on the main thread at the next frame.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "framework/platform_services/remote_config.h"
#include "framework/platform_services/remote_config_handlers.h"

namespace Tesk::Services {

// Where a config service's values come from. Its completions may arrive on any thread.
class RemoteConfigSource {
 public:
  // Called once per request: empty on success, else why it failed.
  using Done = std::function<void(const std::string& error)>;
  virtual ~RemoteConfigSource() = default;
  // Makes the values kept from an earlier session the active ones.
  virtual void ActivateKept(Done done) = 0;
  // Fetches the current values and makes them the active ones.
  virtual void FetchAndActivate(Done done) = 0;
  // The active values, a JSON object (never null); safe from any thread.
  virtual std::shared_ptr<const nlohmann::json> Active() const = 0;
};

class ConfigService final : public RemoteConfig::IService,
                            public eng::IEnumerator,
                            public std::enable_shared_from_this<ConfigService> {
 public:
  // A scene switch waits this many unscaled seconds at most for the values.
  static constexpr float scene_wait_seconds = 5;

  // Makes the service and starts it.
  static std::shared_ptr<ConfigService> Start(std::shared_ptr<RemoteConfigSource> source);

  const std::string& identifier() const override;
  bool isDone() const override { return done_.load(std::memory_order_acquire); }
  float progress() const override { return isDone() ? 1.f : 0.f; }
  std::string GetProgressBytesString() const override { return {}; }
  // A wait that ends when the values are ready, or after scene_wait_seconds with a log line.
  SceneManagement::RoutinePtr GetEnumerator() override;
  void Dispose() override {}

  bool AddOnUpdated(Action handler) override { return handlers_.Add(std::move(handler)); }
  void RemoveOnUpdated(const Action& handler) override { handlers_.Remove(handler); }
  std::string GetString(const std::string& key) override;
  int32_t GetInt(const std::string& key) override;
  bool GetBool(const std::string& key) override;
  RemoteConfig::Dictionary GetDictionary(const std::string& key) override;

  // A routine waiting on the service itself waits until it is done.
  bool MoveNext() override { return !isDone(); }

  // Why the fetch or its activation failed; empty when it worked or has not ended.
  std::string fetchError() const;
  // The keys of the active values, in order.
  std::vector<std::string> activeKeys() const;

 private:
  explicit ConfigService(std::shared_ptr<RemoteConfigSource> source) : source_(std::move(source)) {}
  const nlohmann::json& Value(const std::string& key,
                              std::shared_ptr<const nlohmann::json>& keep) const;
  // The end of the start, on any thread: done, and the handlers handed to the next frame.
  void Finish(const std::string& error);

  std::shared_ptr<RemoteConfigSource> source_;
  RemoteConfigHandlers handlers_;
  std::string fetch_error_;             // written once, before done_ is set
  std::atomic<bool> finishing_{false};  // the first completion ends the start
  std::atomic<bool> done_{false};
};

}  // namespace Tesk::Services
