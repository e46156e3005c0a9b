/*
 * Holds the named scene builders, the loaded scenes in load order, the active scene and a queue of
 * async operations. Immediate and async loads both end in Finish, which creates the scene, runs
 * its builder and then emits sceneLoaded. StepOperations moves the front of the queue on by one
 * stage per call. The persistent scene stands apart from the loaded list, so unloading and
 * counting pass it by.
 */
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace eng {
namespace {

struct Registered {
  std::string name;
  SceneManager::Builder builder;
};

struct State {
  std::vector<Registered> registry;
  std::vector<std::unique_ptr<Scene>> loaded;  // in load order
  std::unique_ptr<Scene> persistent;
  Scene* active = nullptr;
  Scene* building = nullptr;  // objects made by a builder land here
  std::vector<std::shared_ptr<AsyncOperation>> operations;
  int next_handle = 1;
};

State& S() { return ProcessState::Get<State>(); }

const Registered* FindRegistered(std::string_view name) {
  for (auto& r : S().registry)
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace

namespace scene_internal {
// A scene under construction receives new objects even if another one is active, as in an additive
// load. With neither, a scene named "Untitled" is created on demand.
Scene* CreationScene() {
  State& s = S();
  if (s.building) return s.building;
  if (!s.active) SceneManager::SetActiveScene(SceneManager::CreateScene("Untitled"));
  return s.active;
}
}  // namespace scene_internal

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (Transform* t : roots_) out.push_back(t->gameObject());
  return out;
}

void SceneManager::Register(std::string_view name, Builder builder) {
  for (auto& r : S().registry)
    if (r.name == name) {
      // The entry keeps its place, so replacing a builder does not change the scene's build index.
      r.builder = std::move(builder);
      return;
    }
  S().registry.push_back({std::string(name), std::move(builder)});
}

int SceneManager::sceneCountInBuildSettings() { return int(S().registry.size()); }

std::string SceneManager::GetSceneNameByBuildIndex(int index) {
  auto& r = S().registry;
  return index >= 0 && index < int(r.size()) ? r[index].name : std::string();
}

int SceneManager::GetBuildIndex(std::string_view name) {
  auto& r = S().registry;
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i].name == name) return int(i);
  return -1;
}

int SceneManager::sceneCount() { return int(S().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto& l = S().loaded;
  return index >= 0 && index < int(l.size()) ? l[index].get() : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : S().loaded)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene* SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
  // The persistent scene can't become active, so objects are not created in it by default.
  if (!scene || !scene->isLoaded() || scene == S().persistent.get()) return false;
  Scene* old = S().active;
  if (old == scene) return true;
  // Stored before the event, so a listener that asks for the active scene gets the new one.
  S().active = scene;
  activeSceneChanged.Emit(old, scene);
  return true;
}

Scene* SceneManager::PersistentScene() {
  State& s = S();
  if (!s.persistent) {
    s.persistent.reset(new Scene());
    s.persistent->name_ = "DontDestroyOnLoad";
    s.persistent->handle_ = s.next_handle++;
    s.persistent->loaded_ = true;
  }
  return s.persistent.get();
}

// Does not look for a loaded scene of the same name; CreateScene does that itself. An additive
// load can therefore list a name twice, and GetSceneByName then returns the earlier one. Each
// scene is held by its own pointer, so the returned address stays valid as the list grows.
Scene* SceneManager::NewScene(std::string_view name, int build_index) {
  State& s = S();
  auto scene = std::unique_ptr<Scene>(new Scene());
  scene->name_ = name;
  scene->build_index_ = build_index;
  scene->handle_ = s.next_handle++;
  scene->loaded_ = true;
  s.loaded.push_back(std::move(scene));
  return s.loaded.back().get();
}

Scene* SceneManager::CreateScene(std::string_view name) {
  if (GetSceneByName(name)) {
    log::Error("A scene named '" + std::string(name) + "' is already loaded");
    return nullptr;
  }
  return NewScene(name, -1);
}

void SceneManager::Unload(Scene* scene) {
  State& s = S();
  // Destroy the roots while the scene is still listed, so callbacks see a consistent world.
  while (!scene->roots_.empty()) DestroyImmediate(scene->roots_.back()->gameObject());
  // Copied here because erasing the list entry frees the scene, and the event still needs its
  // name.
  std::string name = scene->name();
  scene->loaded_ = false;
  bool was_active = s.active == scene;
  std::erase_if(s.loaded, [scene](auto& p) { return p.get() == scene; });
  if (was_active) {
    // Cleared first, so SetActiveScene passes null as the old scene to listeners and not a pointer
    // to the freed one. The earliest loaded of the remaining scenes takes over.
    s.active = nullptr;
    if (!s.loaded.empty()) SetActiveScene(s.loaded.front().get());
  }
  sceneUnloaded.Emit(name);
}

void SceneManager::Build(Scene* scene) {
  const Registered* r = FindRegistered(scene->name());
  if (!r || !r->builder) return;
  State& s = S();
  // Remembered for nested builds: if a builder loads another scene, objects it makes afterwards
  // land in its own scene again.
  Scene* outer = s.building;
  s.building = scene;
  World::Guard("SceneBuilder", [&] { r->builder(*scene); });
  s.building = outer;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  int index = GetBuildIndex(name);
  if (index < 0) {
    log::Error("Scene '" + std::string(name) + "' is not in the build");
    return false;
  }
  AsyncOperation op;
  op.scene_name_ = name;
  op.mode_ = mode;
  return Finish(op);
}

bool SceneManager::LoadScene(int build_index, LoadSceneMode mode) {
  std::string name = GetSceneNameByBuildIndex(build_index);
  if (name.empty()) {
    log::Error("No scene with build index " + std::to_string(build_index));
    return false;
  }
  return LoadScene(name, mode);
}

bool SceneManager::Finish(AsyncOperation& op) {
  State& s = S();
  if (op.kind_ == AsyncOperation::Kind::Unload) {
    // Matched by handle, not by pointer, since the scene may have been unloaded after the request.
    // In that case nothing is found and the operation still completes.
    for (auto& scene : s.loaded)
      if (scene->handle() == op.unload_handle_) {
        Unload(scene.get());
        // Unload has erased an element of the list being walked, so the loop must not go on.
        break;
      }
  } else {
    // The active pointer is cleared before the unloads, so Unload does not promote a remaining
    // scene that is itself about to go.
    if (op.mode_ == LoadSceneMode::Single) {
      // The old scenes go first, so the new one wakes into a clean world.
      s.active = nullptr;
      while (!s.loaded.empty()) Unload(s.loaded.back().get());
    }
    Scene* scene = NewScene(op.scene_name_, GetBuildIndex(op.scene_name_));
    if (op.mode_ == LoadSceneMode::Single) {
      // Done before Build, so the builder already sees its scene as the active one and level time
      // starts from here.
      SetActiveScene(scene);
      Time::internal::LevelLoaded();
    }
    Build(scene);
    sceneLoaded.Emit(scene, op.mode_);
  }
  op.progress_ = 1;
  op.done_ = true;
  if (op.completed) World::Guard("AsyncOperation", [&] { op.completed(op); });
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  if (GetBuildIndex(name) < 0) {
    log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_name_ = name;
  op->mode_ = mode;
  op->started_frame_ = Time::frameCount();
  S().operations.push_back(op);
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
  if (!scene || !scene->isLoaded() || scene == S().persistent.get()) {
    log::Error("Unload of a scene that is not loaded");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Unload;
  op->unload_handle_ = scene->handle();
  op->scene_name_ = scene->name();
  op->started_frame_ = Time::frameCount();
  S().operations.push_back(op);
  return op;
}

// With one call per frame, a load requested in frame 10 does nothing in that frame, reaches 0.9 in
// frame 11 and activates in frame 12. An unload finishes in frame 11. A load held back by
// allowSceneActivation also holds up every operation queued behind it.
void SceneManager::StepOperations() {
  State& s = S();
  if (s.operations.empty()) return;
  // One operation at a time, in request order, as a real loader would.
  auto op = s.operations.front();
  if (op->started_frame_ >= Time::frameCount()) return;  // requested this frame: next frame
  if (op->kind_ == AsyncOperation::Kind::Load && op->progress_ < 0.9f) {
    op->progress_ = 0.9f;  // the scene's content is "read"; activation comes next
    return;
  }
  if (op->kind_ == AsyncOperation::Kind::Load && !op->allowSceneActivation) return;
  // Removed before Finish, whose callbacks may queue more operations; the local shared pointer
  // keeps this one alive until it is done.
  s.operations.erase(s.operations.begin());
  Finish(*op);
}

void SceneManager::Shutdown() {
  State& s = S();
  // Pending operations are dropped without running their completed callbacks.
  s.operations.clear();
  while (!s.loaded.empty()) Unload(s.loaded.back().get());
  if (s.persistent) {
    while (!s.persistent->roots_.empty())
      DestroyImmediate(s.persistent->roots_.back()->gameObject());
  }
  s.active = nullptr;
}

}  // namespace eng
