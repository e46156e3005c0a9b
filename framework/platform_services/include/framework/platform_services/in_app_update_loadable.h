// The start-up's wait for the store's update check: a loadable of the scene loader that
// holds the initialisation scene while the platform downloads a newer version, with the
// byte progress. The platform's callbacks may come on its own thread: they only store atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/loadable.h"

namespace Tesk::Services {

class InAppUpdateLoadable;

// Where the check is asked for: the store on Android.
class InAppUpdatePlatform {
 public:
  virtual ~InAppUpdatePlatform() = default;
  // Starts the check that answers through the loadable's callbacks; throws when it cannot.
  virtual void CheckForUpdates(const std::shared_ptr<InAppUpdateLoadable>& loadable) = 0;
};

class InAppUpdateLoadable final : public SceneManagement::ILoadable,
                                  public eng::IEnumerator,
                                  public std::enable_shared_from_this<InAppUpdateLoadable> {
 public:
  // Unscaled seconds without any answer to the check, and without any progress of a
  // download, after which the wait is given up and the start goes on.
  static constexpr float answer_seconds = 10;
  static constexpr float progress_seconds = 20;

  // Without a platform there is nothing to check: the wait ends on its first step.
  explicit InAppUpdateLoadable(std::shared_ptr<InAppUpdatePlatform> platform = nullptr);

  // The platform's answers, from any thread.
  void OnSkippedAppUpdate();
  void OnBeginLoadAppUpdate(int64_t total_bytes);
  void OnLoadProgressAppUpdated(int64_t loaded_bytes);

  bool isUpdateInProgress() const { return in_progress_; }
  int64_t totalBytes() const { return total_bytes_; }

  const std::string& identifier() const override;
  bool isDone() const override { return !in_progress_; }
  // Loaded over total; 0 while the total is unknown or zero.
  float progress() const override;
  // The loader's "loaded/total unit" once a download runs; empty before it and for a total
  // of zero.
  std::string GetProgressBytesString() const override;
  SceneManagement::RoutinePtr GetEnumerator() override { return shared_from_this(); }
  void Dispose() override;

  bool MoveNext() override;

 private:
  void Finish();

  std::atomic<bool> in_progress_{true};
  std::atomic<bool> downloading_{false};
  std::atomic<int64_t> total_bytes_{0};
  std::atomic<int64_t> loaded_bytes_{0};
  std::atomic<uint32_t> answers_{0};  // every callback counts one
  // Main thread only.
  std::shared_ptr<InAppUpdatePlatform> platform_;
  bool started_ = false;
  uint32_t answers_seen_ = 0;
  float last_answer_ = 0;  // unscaled seconds
};

}  // namespace Tesk::Services
