/*
 * Brings the waiting loadables to their end one after another, as a routine its caller steps.
 * MoveNext steps the current loadable's stack of nested routines or, when there is none, picks the
 * next entry from the loader's list; current_ tells the caller what to wait for before the next
 * step. Progress, the byte message and the stall check are refreshed from that same loadable on
 * the way. Abandon ends the pass early.
 */
#include "framework/scenes/load_resources.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "framework/core/routine_runner.h"
#include "framework/localization/localization_manager.h"
#include "framework/ui/service_message.h"
#include "scene_log.h"

namespace Tesk::SceneManagement {
namespace {

constexpr const char* kRussianMessage = " Пожалуйста, подождите, скачивается обновление.";
constexpr const char* kEnglishMessage = " Please wait, the update is downloading.";
constexpr int kLowerCentre = 7;  // ServiceMessage anchors: upper left 0 ... lower right 8
constexpr int kUpperRight = 2;

// A loadable's own progress as a share: NaN counts as none, and it never passes 1.
float Sane(float progress) {
  // The negated comparison also catches NaN, which progress <= 0 would let through. Stalled relies
  // on this: NaN differs even from itself and would look like movement at each check.
  if (!(progress > 0)) return 0;
  return std::min(progress, 1.f);
}

// Steps a loadable's routines to their end, nested ones at once, as the loader would have.
class RoutineStack final : public eng::IEnumerator {
 public:
  explicit RoutineStack(std::vector<RoutinePtr> stack) : stack_(std::move(stack)) {}
  bool MoveNext() override {
    while (!stack_.empty()) {
      RoutinePtr top = stack_.back();
      bool more = false;
      try {
        more = top->MoveNext();
      } catch (...) {
        SceneLog::Exception("Loadable");
      }
      if (!more) {
        stack_.pop_back();
        continue;
      }
      eng::Yield next = top->Current();
      if (next.kind == eng::Yield::Kind::Routine && next.routine) {
        stack_.push_back(std::move(next.routine));
        continue;
      }
      current_ = std::move(next);
      return true;
    }
    return false;
  }
  eng::Yield Current() const override { return current_; }

 private:
  std::vector<RoutinePtr> stack_;
  eng::Yield current_;
};

}  // namespace

// Drops the pass without cutting the current loadable off: its routines move to a separate runner,
// where they go on without progress events, byte message or stall limit. Once ending_ is set, no
// routines are left to carry on.
void SceneLoaderBase::LoadResources::Abandon() {
  if (service_mes) ServiceMessage::Hide(0);
  service_mes = nullptr;
  if (loadable_ && !stack_.empty() && !ending_) {
    // It waits where it stopped: resume it with what it waited for.
    auto rest = std::make_shared<RoutineStack>(std::move(stack_));
    // Stack and wait are parameters, not captures: a coroutine copies its parameters into its
    // frame, while captures would die with this temporary lambda at the end of the statement.
    RoutineRunner::Start([](std::shared_ptr<RoutineStack> stack, eng::Yield wait) -> eng::Routine {
      co_await wait;
      while (stack->MoveNext()) co_await stack->Current();
    }(rest, current_));
  }
  stack_.clear();
  loadable_.reset();
}

SceneLoaderBase::LoadResources::LoadResources() {
  SceneLog::Line("Load resources for scene count: " + std::to_string(loadables().size()));
}

bool SceneLoaderBase::LoadResources::MoveNext() {
  if (loadable_) {
    if (StepLoadable()) return true;
    loadable_.reset();
  }
  if (!continueLoad) {
    if (service_mes) ServiceMessage::Hide(0);
    service_mes = nullptr;
    // Every entry has been handled by now, also those queued while it ran.
    LoadableList().clear();
    SceneLog::Line("Load resources for scene done!");
    return false;
  }
  const auto& list = loadables();
  size_t position = 0;
  continueLoad = false;
  for (const auto& entry : list) {
    // The list is searched afresh for each loadable, so entries added meanwhile are found.
    // handled_ keeps an entry whose isDone() stays false after its routines ended from being
    // started over and over.
    if (entry && !entry->isDone() &&
        std::find(handled_.begin(), handled_.end(), entry.get()) == handled_.end()) {
      continueLoad = true;
      count_ = list.size();
      // Entries ahead of this one count as complete, null and done ones included: for the third of
      // four this is 2 / 4 = 0.5.
      done_percent = float(position) / float(count_);
      loadable_ = entry;
      handled_.push_back(entry.get());
      break;
    }
    ++position;
  }
  if (!loadable_) {
    current_ = eng::Yield::NextFrame();
    return true;
  }
  SceneLog::Line("Load resources for scene: " + loadable_->identifier());
  stack_.clear();
  ending_ = false;
  started_ = last_report_ = last_change_ = eng::Time::unscaledTime();
  // Sane cannot return -1, so the first Stalled check sees a change and starts its clock there.
  last_progress_ = -1;
  last_bytes_.clear();
  RoutinePtr routine;
  try {
    routine = loadable_->GetEnumerator();
  } catch (...) {
    SceneLog::Exception("Loadable");
  }
  if (routine) stack_.push_back(std::move(routine));
  if (!StepLoadable()) {
    loadable_.reset();
    current_ = eng::Yield::NextFrame();
  }
  return true;
}

// Runs the innermost routine until it yields something other than a routine; that becomes current_
// and the step returns true. When the stack runs empty, it sets ending_ and waits once for the end
// of the frame; the call after that returns false.
bool SceneLoaderBase::LoadResources::StepLoadable() {
  if (ending_) return false;  // the frame after its routines ended: on to the next
  bool given_up = false;
  while (!stack_.empty()) {
    RoutinePtr top = stack_.back();
    bool more = false;
    try {
      more = top->MoveNext();
    } catch (...) {
      SceneLog::Exception("Loadable");
      given_up = true;
      stack_.pop_back();
      continue;
    }
    if (!more) {
      stack_.pop_back();
      continue;
    }
    UpdateProgress(loadable_->progress());
    eng::Yield next = top->Current();
    if (next.kind == eng::Yield::Kind::Routine && next.routine) {
      stack_.push_back(std::move(next.routine));
      continue;  // a nested routine steps at once, in this frame
    }
    current_ = std::move(next);
    UpdateByteMessage();
    ReportIfStuck();
    if (!Stalled()) return true;
    SceneLog::Error("The loadable " + loadable_->identifier() + " showed no progress for " +
                    std::to_string(int(stall_limit_seconds)) + " s and is given up");
    stack_.clear();
    given_up = true;
  }
  if (given_up) {
    // Given up: disposed, and done for every later pass.
    try {
      loadable_->Dispose();
    } catch (...) {
      SceneLog::Exception("Loadable");
    }
  }
  ending_ = true;
  current_ = eng::Yield::EndOfFrame();
  return true;
}

// Moves load_percent towards the goal by at most the frame's unscaled seconds per call, up or
// down. With done_percent 0.5, four entries and a loadable at 0.5, the goal is 0.5 + 0.5 / 4 =
// 0.625; from 0.6, a 0.02 s frame reaches 0.62.
void SceneLoaderBase::LoadResources::UpdateProgress(float loadable_progress) {
  float goal = done_percent + Sane(loadable_progress) / float(std::max<size_t>(count_, 1));
  float step = eng::Time::unscaledDeltaTime();
  if (goal > load_percent)
    load_percent = std::min(goal, load_percent + step);
  else
    load_percent = std::max(goal, load_percent - step);
  ChangeLoadProgress(load_percent);
}

void SceneLoaderBase::LoadResources::UpdateByteMessage() {
  std::string bytes = loadable_->GetProgressBytesString();
  if (!bytes.empty()) {
    if (loading_message.empty()) {
      // Asked for only when shown: the texts may still be loading, and most loads have no bytes.
      bool russian = LocalizationManager::GetLanguage() == Languages::Language::Russian;
      loading_message = LocalizationManager::GetString("update_downloading",
                                                       russian ? kRussianMessage : kEnglishMessage);
    }
    if (!service_mes) {
      service_mes = ServiceMessage::Show(loading_message, 0);
      if (service_mes) {
        service_mes->SetPosition(kLowerCentre);
        service_mes->SetAlligment(kUpperRight);
      }
    }
    if (service_mes) service_mes->SetMessage(bytes + loading_message);
  } else if (service_mes) {
    service_mes = nullptr;
    ServiceMessage::Hide(0);
  }
}

// A change in either value restarts the clock, even progress that falls; both must stand still for
// stall_limit_seconds to give true.
bool SceneLoaderBase::LoadResources::Stalled() {
  float now = eng::Time::unscaledTime();
  float progress = Sane(loadable_->progress());
  std::string bytes = loadable_->GetProgressBytesString();
  if (progress != last_progress_ || bytes != last_bytes_) {
    last_progress_ = progress;
    last_bytes_ = std::move(bytes);
    last_change_ = now;
  }
  return now - last_change_ >= stall_limit_seconds;
}

// Counts from the loadable's start, not from its last change, so a slow load that still moves is
// reported too.
void SceneLoaderBase::LoadResources::ReportIfStuck() {
  float now = eng::Time::unscaledTime();
  if (now - last_report_ < stuck_report_seconds) return;
  last_report_ = now;
  SceneLog::Warning("Still waiting for the loadable " + loadable_->identifier() + " after " +
                    std::to_string(int(now - started_)) + " s");
}

}  // namespace Tesk::SceneManagement
