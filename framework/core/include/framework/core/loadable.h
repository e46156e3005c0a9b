// Work that must finish before a scene is shown (a text table, a download), queued with the
// scene loader and run behind the fade, or started at once on the persistent routine runner.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "framework/core/scene_offer.h"

namespace Tesk::SceneManagement {

using RoutinePtr = std::shared_ptr<eng::IEnumerator>;

class ILoadable {
 public:
  virtual ~ILoadable() = default;
  virtual const std::string& identifier() const = 0;
  virtual bool isDone() const = 0;
  virtual float progress() const = 0;  // 0 to 1
  // Byte progress for the message panel; empty when there is none.
  virtual std::string GetProgressBytesString() const = 0;
  // The routine that loads it (what enumerating a loadable yields).
  virtual RoutinePtr GetEnumerator() = 0;
  virtual void Dispose() = 0;
};

// What a loadable needs of the scene loader, which stands above this library and fills it
// in when it starts.
struct SceneLoaderLink {
  // Takes the entry out of the queue without disposing it.
  void (*remove_loadable)(const ILoadable* loadable) = nullptr;
  void (*add_offer)(std::shared_ptr<ISceneOffer> offer) = nullptr;
  void (*remove_offer)(const ISceneOffer* offer) = nullptr;
  // The running transition's target scene; null while none runs.
  const std::string* (*running_target)() = nullptr;
};

class LoadableObject : public ILoadable,
                       public ISceneOffer,
                       public std::enable_shared_from_this<LoadableObject> {
 public:
  static constexpr uint8_t modeNotLoad = 0;
  static constexpr uint8_t modeLoadAsync = 1;
  static constexpr uint8_t modeLoadForNextScene = 2;

  // Where queued loadables go; set by the scene loader. Without one, a queued loadable
  // starts at once on the persistent routine runner.
  using AddLoadableHandler = std::function<void(std::shared_ptr<ILoadable>)>;
  static void SetAddLoadableHandler(AddLoadableHandler handler);
  static void SetSceneLoaderLink(SceneLoaderLink link);

  explicit LoadableObject(std::string identifier) : identifier_(std::move(identifier)) {}

  const std::string& identifier() const override { return identifier_; }
  bool isDone() const override { return isDone_; }
  std::string GetProgressBytesString() const override;
  // Marks the loader's mode and gives the default loader, or a wait when already started.
  RoutinePtr GetEnumerator() override;
  void Dispose() override { isDone_ = true; }

  // Queued with the scene loader, so the next transition waits for it.
  LoadableObject& LoadForNextScene();
  // Starts loading at once on the persistent routine runner, unless done or started.
  LoadableObject& LoadAsync();
  // Queued for the transition out of the initialisation scene; in any other scene it also
  // starts at once.
  LoadableObject& LoadOnZeroScene();

  // Runs GetInstruction to its end, then marks the object done.
  RoutinePtr GetDefaultLoader();
  // True for a well-formed absolute https address; never throws.
  bool IsValidURL() const;
  // "current/total unit", both scaled to the unit of `total` and rounded to 2 decimals.
  static std::string BytesToString(int64_t current, int64_t total);

  // Ties it to target scenes (empty: every scene): queued now when the running transition
  // goes to one of them, otherwise listed as an offer that queues it before each such change.
  LoadableObject& SetNecessaryFor(std::vector<std::string> necessary_for_scenes);
  // Unties it: out of the offers and the loadables, no scenes kept.
  LoadableObject& ClearNecessaryAll();
  // The scenes it is tied to; null when not tied.
  const std::vector<std::string>* dependent_scenes() const {
    return tied_ ? &dependent_scenes_ : nullptr;
  }

  // As a scene offer (priority 40): queues itself for the scenes it is tied to.
  bool IsEmpty() override { return false; }
  bool IsValid() override { return !isDone_ && tied_; }
  int32_t priority() override { return 40; }
  OfferReply TryShow(const std::string& current_scene, const std::string& target_scene) override;
  const std::vector<std::string>* ScenesList() override { return dependent_scenes(); }
  std::string OfferScene() override { return {}; }

  uint8_t loadMode() const { return loadMode_; }
  bool loadPrepared() const { return loadPrepared_; }

  // A loadable made of a routine with no measurable progress.
  class LoadableEnumerator;

  // Waits, one frame at a time, until `loadable` is done.
  class WaitUntilDone final : public eng::IEnumerator {
   public:
    explicit WaitUntilDone(std::shared_ptr<ILoadable> l) : loadable(std::move(l)) {}
    bool MoveNext() override { return !loadable->isDone(); }
    std::shared_ptr<ILoadable> loadable;
  };

 protected:
  virtual RoutinePtr GetInstruction() = 0;

  int64_t content_length = 0;  // bytes; 0 when unknown

 private:
  void Queue(const char* caller);

  std::string identifier_;
  bool isDone_ = false;
  uint8_t loadMode_ = modeNotLoad;
  bool loadPrepared_ = false;
  bool tied_ = false;  // dependent_scenes_ is present
  std::vector<std::string> dependent_scenes_;
};

class LoadableObject::LoadableEnumerator final : public LoadableObject {
 public:
  LoadableEnumerator(std::string identifier, RoutinePtr instruction);
  // Cycles at 0.3 a second from its making.
  float progress() const override;

 protected:
  RoutinePtr GetInstruction() override { return instruction; }

 private:
  RoutinePtr instruction;
  float started_ = 0;
};

// An engine asynchronous operation (a scene load) as a loadable, and its own routine.
class LoadableAsyncOperation final : public ILoadable,
                                     public eng::IEnumerator,
                                     public std::enable_shared_from_this<LoadableAsyncOperation> {
 public:
  using Operation = std::shared_ptr<eng::AsyncOperation>;
  using Callback = std::function<void(eng::AsyncOperation*)>;

  // Without an operation it is given up from the start, with an empty identifier.
  explicit LoadableAsyncOperation(Operation operation);

  const std::string& identifier() const override { return hashCode; }
  bool isDone() const override { return disposed || operation->isDone(); }
  float progress() const override { return operation ? operation->progress() : 1.f; }
  std::string GetProgressBytesString() const override { return {}; }
  RoutinePtr GetEnumerator() override { return shared_from_this(); }
  void Dispose() override { disposed = true; }

  // Calls `onComplete` when the operation completes, or at once when given up; an absent
  // callback throws std::invalid_argument naming "onComplete".
  LoadableAsyncOperation& OnComplete(Callback onComplete);
  LoadableAsyncOperation& LoadForNextScene();

  bool MoveNext() override { return !disposed && !operation->isDone(); }
  // Takes it up again; one made without an operation stays given up.
  void Reset() override { disposed = !operation; }

  Operation operation;
  bool disposed = false;
  std::string hashCode;
};

namespace LoadableExtensions {
// Wraps `operation` and calls `callback` when it completes.
std::shared_ptr<LoadableAsyncOperation> OnComplete(LoadableAsyncOperation::Operation operation,
                                                   LoadableAsyncOperation::Callback callback);
}  // namespace LoadableExtensions

}  // namespace Tesk::SceneManagement
