// Whether a scene transition is running, as the scene loader reports it; false while there
// is no scene loader.
#pragma once

namespace Tesk {

class SceneLoadingState {
 public:
  using Query = bool (*)();
  // The scene loader sets its own answer here when it starts.
  static void SetQuery(Query query);
  static bool IsLoadingLevel();
};

}  // namespace Tesk
