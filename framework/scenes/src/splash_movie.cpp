/*
 * Play only writes an info line naming the configured movie path, and stays silent when that path
 * is empty.
 */
#include "framework/scenes/splash_movie.h"

#include "engine/core/log.h"
#include "framework/core/tesk_settings.h"

namespace Tesk::SceneManagement {

void SplashMovie::Play() {
  const std::string& path = TeskSettings::settings().splash_video_path;
  if (path.empty()) return;
  eng::log::Info("SplashMovie: this build has no movie player; " + path + " is not played");
}

}  // namespace Tesk::SceneManagement
