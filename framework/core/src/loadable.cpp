/*
 * Lets an object load its content either at once or as part of a scene change. Requests go to the
 * scene loader's queue if a handler is set; otherwise LoadAsync runs the load on RoutineRunner.
 * Either way DefaultLoader can drive the work, marking the object as begun and later as done.
 * Objects can also be tied to named scenes, in which case they are offered through the scene
 * loader link and queue themselves when a matching scene comes up.
 */
#include "framework/core/loadable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/core/routine_runner.h"
#include "framework/core/tesk_debug.h"

namespace Tesk::SceneManagement {
namespace {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

struct State {
  LoadableObject::AddLoadableHandler add_loadable;  // the scene loader's queue, when there is one
  SceneLoaderLink link;
};

LoadableObject::AddLoadableHandler& AddLoadable() {
  return eng::ProcessState::Get<State>().add_loadable;
}
// The link's functions may be unset, so callers test each one before using it.
const SceneLoaderLink& Link() { return eng::ProcessState::Get<State>().link; }

bool InitSceneActive() {
  eng::Scene* scene = eng::SceneManager::GetActiveScene();
  return scene && scene->name() == "InitScene";
}

// First step: run the loading routine nested; second step: done.
class DefaultLoader final : public eng::IEnumerator {
 public:
  DefaultLoader(std::shared_ptr<LoadableObject> owner, std::function<RoutinePtr()> instruction,
                std::function<void(bool)> finish)
      : owner_(std::move(owner)),
        instruction_(std::move(instruction)),
        finish_(std::move(finish)) {}
  bool MoveNext() override {
    switch (step_++) {
      case 0:
        // Marks the load as begun before the instruction is created, so code run by the
        // instruction already sees loadPrepared_ set.
        finish_(false);
        current_ = eng::Yield::Nested(instruction_());
        return true;
      case 1:
        finish_(true);
        return false;
      default:
        return false;
    }
  }
  eng::Yield Current() const override { return current_; }

 private:
  std::shared_ptr<LoadableObject> owner_;  // keeps the loadable alive while it loads
  std::function<RoutinePtr()> instruction_;
  std::function<void(bool)> finish_;
  eng::Yield current_;
  int step_ = 0;
};

// %g keeps six significant digits and drops trailing zeros, so 1.50 prints as 1.5 and 3.00 as 3.
std::string ShortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

void LoadableObject::SetAddLoadableHandler(AddLoadableHandler handler) {
  AddLoadable() = std::move(handler);
}

void LoadableObject::SetSceneLoaderLink(SceneLoaderLink link) {
  eng::ProcessState::Get<State>().link = link;
}

// Common path for load requests: a finished object logs an error naming the caller and is not
// queued again.
void LoadableObject::Queue(const char* caller) {
  if (isDone_) {
    TeskDebugExtensions::Error(
        TeskDebug::SceneLoader,
        std::string("LoadableObject already loaded, but you try call ") + caller + "().");
    return;
  }
  if (AddLoadable())
    AddLoadable()(shared_from_this());
  else
    LoadAsync();
}

LoadableObject& LoadableObject::LoadForNextScene() {
  Queue("LoadForNextScene");
  return *this;
}

LoadableObject& LoadableObject::LoadAsync() {
  if (isDone_ || loadPrepared_) return *this;
  loadMode_ = modeLoadAsync;
  RoutineRunner::Start(GetDefaultLoader());
  return *this;
}

LoadableObject& LoadableObject::LoadOnZeroScene() {
  // Outside InitScene the load starts right away, and the object is then still passed to Queue.
  // Inside InitScene, Queue alone decides when it starts.
  if (!isDone_ && !loadPrepared_ && !InitSceneActive()) LoadAsync();
  Queue("LoadOnZeroScene");
  return *this;
}

RoutinePtr LoadableObject::GetEnumerator() {
  loadMode_ = modeLoadForNextScene;
  // If the load has already begun, the caller gets a routine that only waits for it, so the
  // content is not loaded a second time.
  if (!loadPrepared_) return GetDefaultLoader();
  return std::make_shared<WaitUntilDone>(shared_from_this());
}

RoutinePtr LoadableObject::GetDefaultLoader() {
  // The routine may outlive its last other owner; a weak link would drop the load midway.
  return std::make_shared<DefaultLoader>(
      shared_from_this(), [this] { return GetInstruction(); },
      [this](bool end) {
        if (!end) {
          isDone_ = false;
          loadPrepared_ = true;
        } else if (loadPrepared_) {
          // Reached only if loadPrepared_ is still set; when it was cleared during the load, the
          // object is not marked as done.
          isDone_ = true;
        }
      });
}

bool LoadableObject::IsValidURL() const {
  // "https://", a host, an optional ":port", then nothing or a path, query or fragment; no
  // white space anywhere.
  static constexpr std::string_view kScheme = "https://";
  const std::string_view url = identifier_;
  if (url.size() < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  // The cast matters because isspace is undefined for negative char values.
  auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  size_t i = kScheme.size();
  const size_t host = i;
  while (i < url.size() && !space(url[i]) && std::string_view("/?#:@").find(url[i]) == url.npos)
    ++i;
  if (i == host) return false;
  if (i < url.size() && url[i] == ':') {
    const size_t port = ++i;
    while (i < url.size() && std::isdigit(static_cast<unsigned char>(url[i]))) ++i;
    if (i == port) return false;
  }
  if (i == url.size()) return true;
  // The host scan also stops at '@' and white space, and both are refused here, so an address with
  // a user name before the host fails.
  if (std::string_view("/?#").find(url[i]) == url.npos) return false;
  return std::none_of(url.begin() + i, url.end(), space);
}

// With content_length 3145728 and progress 0.5 the result is "1.5/3 Mb". A length of 0 gives an
// empty string.
std::string LoadableObject::GetProgressBytesString() const {
  if (content_length == 0) return {};
  return BytesToString(int64_t(progress() * double(content_length)), content_length);
}

std::string LoadableObject::BytesToString(int64_t current, int64_t total) {
  // The power of 1024 comes from the total, and both numbers use it so that they can be compared.
  // A total of 0 or less skips the logarithm and stays in bytes.
  int a = total > 0 ? std::max(0, int(std::floor(std::log(double(total)) / std::log(1024.0)))) : 0;
  double scale = std::pow(1024.0, a);
  auto round2 = [](double v) { return std::round(v * 100) / 100; };
  const char* unit = a == 1 ? "Kb" : a == 2 ? "Mb" : a == 3 ? "Gb" : "b";
  return ShortNumber(round2(double(current) / scale)) + "/" +
         ShortNumber(round2(double(total) / scale)) + " " + unit;
}

LoadableObject& LoadableObject::SetNecessaryFor(std::vector<std::string> necessary_for_scenes) {
  if (isDone_) return *this;
  const SceneLoaderLink& link = Link();
  const std::string* target = link.running_target ? link.running_target() : nullptr;
  // An empty list fits any target scene, but a null target means there is nothing to join.
  bool matches = target && (necessary_for_scenes.empty() ||
                            std::find(necessary_for_scenes.begin(), necessary_for_scenes.end(),
                                      *target) != necessary_for_scenes.end());
  if (matches) {
    // The running scene load can take the object now, so an offer made by an earlier call is
    // withdrawn; otherwise it would be queued again later.
    if (AddLoadable()) AddLoadable()(shared_from_this());
    if (tied_ && link.remove_offer) link.remove_offer(this);
  } else if (!tied_ && link.add_offer) {
    link.add_offer(shared_from_this());
  }
  dependent_scenes_ = std::move(necessary_for_scenes);
  tied_ = true;
  return *this;
}

// Undoes SetNecessaryFor in both places the object may be, the offers and the queue. Clearing
// tied_ lets a later call make a new offer.
LoadableObject& LoadableObject::ClearNecessaryAll() {
  if (isDone_) return *this;
  const SceneLoaderLink& link = Link();
  if (link.remove_offer) link.remove_offer(this);
  if (link.remove_loadable) link.remove_loadable(this);
  dependent_scenes_.clear();
  tied_ = false;
  return *this;
}

OfferReply LoadableObject::TryShow(const std::string& current_scene,
                                   const std::string& target_scene) {
  // Moving to the same scene does not count as a change. The reply is Skipped even when the object
  // has just been queued.
  if (current_scene != target_scene &&
      (dependent_scenes_.empty() || std::find(dependent_scenes_.begin(), dependent_scenes_.end(),
                                              target_scene) != dependent_scenes_.end()))
    if (AddLoadable()) AddLoadable()(shared_from_this());
  return OfferReply::Skipped;
}

LoadableObject::LoadableEnumerator::LoadableEnumerator(std::string identifier,
                                                       RoutinePtr instruction_)
    : LoadableObject(std::move(identifier)),
      instruction(std::move(instruction_)),
      started_(eng::Time::unscaledTime()) {}

// Not a measured value: it climbs from 0 to 1 in about 3.3 s and starts over, so 5 s after
// creation it shows 0.5. Unscaled time keeps it moving while game time is paused.
float LoadableObject::LoadableEnumerator::progress() const {
  return std::fmod((eng::Time::unscaledTime() - started_) * 0.3f, 1.f);
}

// A null operation makes the wrapper disposed from the start. The hash comes from the operation's
// address, so two wrappers of one operation share it.
LoadableAsyncOperation::LoadableAsyncOperation(Operation operation_)
    : operation(std::move(operation_)), disposed(!operation) {
  if (operation)
    hashCode = std::to_string(std::hash<const eng::AsyncOperation*>{}(operation.get()));
}

LoadableAsyncOperation& LoadableAsyncOperation::OnComplete(Callback onComplete) {
  if (!onComplete) throw std::invalid_argument("onComplete");
  if (disposed) {
    // A disposed wrapper calls back immediately, and the pointer is null if it was built without
    // an operation, so callbacks must allow for null.
    onComplete(operation.get());
    return *this;
  }
  // The operation holds one callback: a new one runs after those already there.
  operation->completed = [before = std::move(operation->completed),
                          after = std::move(onComplete)](eng::AsyncOperation& op) {
    if (before) before(op);
    after(&op);
  };
  return *this;
}

LoadableAsyncOperation& LoadableAsyncOperation::LoadForNextScene() {
  if (AddLoadable()) AddLoadable()(shared_from_this());
  return *this;
}

namespace LoadableExtensions {

// The callback is stored in the operation, not in the returned wrapper.
std::shared_ptr<LoadableAsyncOperation> OnComplete(LoadableAsyncOperation::Operation operation,
                                                   LoadableAsyncOperation::Callback callback) {
  auto wrapper = std::make_shared<LoadableAsyncOperation>(std::move(operation));
  wrapper->OnComplete(std::move(callback));
  return wrapper;
}

}  // namespace LoadableExtensions

}  // namespace Tesk::SceneManagement
