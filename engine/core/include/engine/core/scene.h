// Scenes: named sets of root objects, built by code registered under the scene's name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"

namespace eng {

class GameObject;
class Object;
class Transform;

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return build_index_; }  // -1 for scenes made at run time
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  int rootCount() const { return int(roots_.size()); }
  // The root objects in sibling order (copied: roots may change while a caller walks them).
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class SceneManager;
  friend class Transform;
  friend class GameObject;
  friend void Destroy(Object* object, float delay_seconds);
  friend void DestroyImmediate(Object* object);
  friend void DontDestroyOnLoad(GameObject* object);
  std::string name_;
  int build_index_ = -1;
  int handle_ = 0;
  bool loaded_ = false;
  std::vector<Transform*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// An asynchronous scene load or unload.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // While false, a load holds at progress 0.9 and does not show the scene.
  bool allowSceneActivation = true;
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class SceneManager;
  enum class Kind { Load, Unload } kind_ = Kind::Load;
  std::string scene_name_;
  int unload_handle_ = 0;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0;
  bool done_ = false;
  int64_t started_frame_ = 0;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  // Scenes of the build, in registration order (index 0 first).
  static void Register(std::string_view name, Builder builder);
  static int sceneCountInBuildSettings();
  static std::string GetSceneNameByBuildIndex(int index);
  static int GetBuildIndex(std::string_view name);  // -1 when not registered

  // Loaded scenes, the persistent one left out.
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(std::string_view name);
  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);

  // Builds the scene at once (start-up and tests). False for a scene not registered.
  static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static bool LoadScene(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads over the next frames; null (and a log line) for a scene not registered.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
  // A new empty scene, loaded alongside the others.
  static Scene* CreateScene(std::string_view name);

  // The hidden scene that holds objects kept across loads.
  static Scene* PersistentScene();

  struct ActiveSceneChanged;  // the signals' tags
  struct SceneLoaded;
  struct SceneUnloaded;
  // Called with the old active scene (may be null) and the new one.
  static constexpr ProcessSignal<ActiveSceneChanged, Scene*, Scene*> activeSceneChanged{};
  static constexpr ProcessSignal<SceneLoaded, Scene*, LoadSceneMode> sceneLoaded{};
  static constexpr ProcessSignal<SceneUnloaded, const std::string&> sceneUnloaded{};

  // The frame loop's side.
  static void StepOperations();
  static void Shutdown();  // destroys every scene and object

 private:
  static Scene* NewScene(std::string_view name, int build_index);
  static void Unload(Scene* scene);
  static void Build(Scene* scene);
  static bool Finish(AsyncOperation& op);
};

}  // namespace eng
