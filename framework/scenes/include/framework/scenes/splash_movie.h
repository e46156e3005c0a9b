// The optional full-screen movie before the first scene.
#pragma once

namespace Tesk::SceneManagement {

class SplashMovie {
 public:
  // Start-up hook before the first scene loads. This build has no movie player: with
  // splash_video_path set it says so once in the log and goes on.
  static void Play();
};

}  // namespace Tesk::SceneManagement
