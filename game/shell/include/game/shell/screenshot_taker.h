// Saves a screenshot when F12 goes down (heard from the game's key listener), at
// `ScreenshotSize` times the screen resolution, into the data folder. Kept across scene loads.
#pragma once

#include <string>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/input.h"

class ScreenShotTaker : public eng::Component {
 public:
  int ScreenshotSize = 2;  // supersampling factor

  // "<folder>/Sccreenshot_<hour>-<minute>-<second>.png" at local time `now`. A name this run
  // already gave, or a file already there, gets "_2", "_3" ... before ".png".
  static std::string FilePath(const std::string& folder, const eng::DateTime& now);
  void TakeScreenshot();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnKey(eng::KeyCode key);
};
