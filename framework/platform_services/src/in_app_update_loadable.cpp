/*
 * Tracks one update check as a loading step that is polled through MoveNext. The plugin's answers
 * only change counters and flags, and MoveNext reads them to decide whether to go on waiting. A
 * skipped update, a missing platform, an exception from the check or too long a silence ends the
 * wait, each by way of Finish.
 */
#include "framework/platform_services/in_app_update_loadable.h"

#include <algorithm>

#include "engine/core/time.h"
#include "framework/core/tesk_debug.h"

namespace Tesk::Services {

namespace {
using Utility::TeskDebug;
using Utility::TeskDebugExtensions;
}  // namespace

InAppUpdateLoadable::InAppUpdateLoadable(std::shared_ptr<InAppUpdatePlatform> platform)
    : platform_(std::move(platform)) {}

const std::string& InAppUpdateLoadable::identifier() const {
  static const std::string name = "Update application version";
  return name;
}

void InAppUpdateLoadable::OnSkippedAppUpdate() {
  ++answers_;
  in_progress_ = false;
}

void InAppUpdateLoadable::OnBeginLoadAppUpdate(int64_t total_bytes) {
  loaded_bytes_ = 0;
  total_bytes_ = total_bytes;
  downloading_ = true;
  ++answers_;
}

void InAppUpdateLoadable::OnLoadProgressAppUpdated(int64_t loaded_bytes) {
  loaded_bytes_ = loaded_bytes;
  ++answers_;
}

float InAppUpdateLoadable::progress() const {
  const int64_t total = total_bytes_, loaded = loaded_bytes_;
  // Also keeps the division away from a zero total. 30 of 120 bytes gives 0.25, and 130 of 120 is
  // capped at 1.
  if (total <= 0 || loaded <= 0) return 0;
  return std::min(1.f, float(double(loaded) / double(total)));
}

std::string InAppUpdateLoadable::GetProgressBytesString() const {
  const int64_t total = total_bytes_;
  if (!downloading_ || total <= 0) return {};
  return SceneManagement::LoadableObject::BytesToString(loaded_bytes_, total);
}

void InAppUpdateLoadable::Dispose() { Finish(); }

void InAppUpdateLoadable::Finish() {
  in_progress_ = false;
  // Also lets go of what the platform holds, such as its listener. A second call changes nothing.
  platform_.reset();
}

bool InAppUpdateLoadable::MoveNext() {
  const float now = eng::Time::unscaledTime();
  if (!started_) {
    started_ = true;
    last_answer_ = now;
    // Taken before the check starts, so an answer given inside that call still counts as new
    // below.
    answers_seen_ = answers_;
    if (!platform_) {
      Finish();
      return false;
    }
    try {
      platform_->CheckForUpdates(shared_from_this());
    } catch (...) {
      TeskDebugExtensions::Exception(TeskDebug::SceneLoader, "Check app version");
      Finish();
      return false;
    }
  }
  if (!in_progress_) {
    Finish();
    return false;
  }
  // Each new answer restarts the clock, even one with an unchanged byte count, so a download may
  // last longer than the limit as long as the reports keep coming.
  if (const uint32_t answers = answers_; answers != answers_seen_) {
    answers_seen_ = answers;
    last_answer_ = now;
  }
  const bool downloading = downloading_;
  const float limit = downloading ? progress_seconds : answer_seconds;
  if (now - last_answer_ < limit) return true;
  TeskDebugExtensions::Error(TeskDebug::SceneLoader,
                             std::string(downloading ? "Check app version: no download progress in "
                                                     : "Check app version: no answer in ") +
                                 std::to_string(int(limit)) + " s; the start goes on");
  Finish();
  return false;
}

}  // namespace Tesk::Services
