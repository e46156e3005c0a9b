// The routine a transition runs behind the fade to load every waiting loadable in turn: it
// steps each one's routine itself (nested routines at once), raises the combined progress,
// and shows the byte progress in the service message.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/scenes/scene_loader_base.h"

namespace Tesk {
class ServiceMessage;
}

namespace Tesk::SceneManagement {

class SceneLoaderBase::LoadResources final : public eng::IEnumerator {
 public:
  // A waiting loadable is named in the log after this many unscaled seconds, and again.
  static constexpr float stuck_report_seconds = 5;
  // A loadable whose progress and byte text stay the same this long is given up, so that a
  // load that hangs cannot hold the change for ever.
  static constexpr float stall_limit_seconds = 30;

  LoadResources();
  bool MoveNext() override;
  // Its transition was stopped: the loadable now handled goes on loading by itself on the
  // persistent routine runner (so a later wait for it ends), and the message panel goes.
  void Abandon();
  eng::Yield Current() const override { return current_; }

  float load_percent = 0;       // 0 to 1
  std::string loading_message;  // taken from the texts when the byte message first shows
  ServiceMessage* service_mes = nullptr;
  bool continueLoad = true;
  float done_percent = 0;

 private:
  // Steps the loadable now handled; false once it has ended.
  bool StepLoadable();
  void UpdateProgress(float loadable_progress);
  void UpdateByteMessage();
  void ReportIfStuck();
  // True when it has shown no change for stall_limit_seconds.
  bool Stalled();

  std::shared_ptr<ILoadable> loadable_;  // the one now handled
  std::vector<RoutinePtr> stack_;
  std::vector<const ILoadable*> handled_;  // each entry once per run
  size_t count_ = 0;                       // list size when the handled one was picked
  bool ending_ = false;                    // the loadable's routines are done: a frame, then next
  float started_ = 0, last_report_ = 0;    // unscaled seconds
  float last_progress_ = 0, last_change_ = 0;
  std::string last_bytes_;
  eng::Yield current_;
};

}  // namespace Tesk::SceneManagement
