// Values the product's owners set remotely (texts, integers, flags, dictionaries by key), each
// read with a default. The facade hides which service supplies them: the config service when
// the settings name a `remote_config_url`, otherwise the stand-by service, whose getters all
// fail and whose values are always ready.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "framework/core/delegate.h"
#include "framework/core/loadable.h"

namespace Tesk::Services {

// A getter's failure for a key the service does not hold; the message names the key.
class KeyNotFoundError : public std::out_of_range {
 public:
  explicit KeyNotFoundError(const std::string& key);
};

class RemoteConfig {
 public:
  // Objects as dictionaries, arrays as lists, numbers as 64-bit integers or doubles, strings,
  // flags and null.
  using Dictionary = std::map<std::string, nlohmann::json>;

  // What supplies the values. It is also a loadable, so that a scene switch can wait for it.
  class IService : public SceneManagement::ILoadable {
   public:
    // Keeps `handler` to run once on the main thread when the values are ready; false when
    // they already are and it was not kept.
    virtual bool AddOnUpdated(Action handler) = 0;
    virtual void RemoveOnUpdated(const Action& handler) = 0;
    // Each throws KeyNotFoundError for a key it does not hold, std::out_of_range for an
    // integer beyond 32 bits and std::invalid_argument for a value of another kind.
    virtual std::string GetString(const std::string& key) = 0;
    virtual int32_t GetInt(const std::string& key) = 0;
    virtual bool GetBool(const std::string& key) = 0;
    virtual Dictionary GetDictionary(const std::string& key) = 0;
  };
  class InvalidService;

  // Chooses the service, which starts its fetch, and adds the dump's "remote_config" part;
  // the program's start calls it once the settings are loaded.
  static void Start();
  // Puts `service` in use when none has been chosen yet (a platform's own service, a test's).
  static void UseService(std::shared_ptr<IService> service);
  // The service in use, chosen on first need and kept until the engine shuts down.
  static IService& service();

  // Whether the values are ready; false while no service exists.
  static bool IsUpdated();
  // Runs `callback` (may be empty) at once when the values are ready, otherwise on the main
  // thread at the frame after they are.
  static void Update(Action callback = {});
  // Makes the running scene switch wait for the values, a few seconds at most.
  static void UpdateWhileSceneLoading();

  // The service's value for `key`; on any failure `defaultValue`, or with `throwOnNotFound`
  // the failure itself. A value of the wrong kind or range is logged.
  static std::string GetString(const std::string& key, std::string defaultValue = {},
                               bool throwOnNotFound = false);
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0,
                        bool throwOnNotFound = false);
  static bool GetBool(const std::string& key, bool defaultValue = false,
                      bool throwOnNotFound = false);
  static Dictionary GetDictionary(const std::string& key, Dictionary defaultValue = {},
                                  bool throwOnNotFound = false);

  // The dump's part: whether the values are ready, whether the last fetch worked, the active
  // keys.
  static nlohmann::json DumpState();
};

// The stand-by service: always ready, holds no key.
class RemoteConfig::InvalidService final : public IService {
 public:
  const std::string& identifier() const override;
  bool isDone() const override { return true; }
  float progress() const override { return 1; }
  std::string GetProgressBytesString() const override { return {}; }
  SceneManagement::RoutinePtr GetEnumerator() override { return nullptr; }
  void Dispose() override {}

  bool AddOnUpdated(Action) override { return false; }
  void RemoveOnUpdated(const Action&) override {}
  std::string GetString(const std::string& key) override { throw KeyNotFoundError(key); }
  int32_t GetInt(const std::string& key) override { throw KeyNotFoundError(key); }
  bool GetBool(const std::string& key) override { throw KeyNotFoundError(key); }
  Dictionary GetDictionary(const std::string& key) override { throw KeyNotFoundError(key); }
};

}  // namespace Tesk::Services
