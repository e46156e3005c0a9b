// The testers' overlay over everything: a movable button that hides or shows the scene,
// time and frame-rate line, a time-scale slider (0 to 3 in steps of 0.5), and the log of
// errors caught since it was switched on. It lives on the service host, across scenes.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/geometry.h"
#include "framework/diagnostics/hidden_information.h"

namespace eng {
class EventSystem;
}

namespace Tesk {

class HiddenInformation::TestHelper final : public eng::Component {
 public:
  static constexpr int stack_lines = 3;    // of each error's trace
  static constexpr int line_columns = 55;  // characters a log line holds before it wraps

  static TestHelper* Find();  // the overlay, when switched on
  static void Switch(bool on);

  eng::Rect mainBtnRect, systemInfoRect, errorContentRect;  // pixels from the top left
  eng::Handle<eng::EventSystem> eventSystem;
  int errorsCount = 0;
  int additionalLine = 0;
  int interShownCount = 0;
  int lastFPS = 0;
  float nextUpdateTime = 0;  // unscaled
  bool open = true;
  bool openErrorsLog = false;
  bool drag = false;
  bool firstChange = true;
  std::string totalSystemInfo;
  std::string errorContent;
  std::string errorsList;
  eng::Vec2 scrollPosition, startTouch;

  void OnLogMessage(eng::log::Level level, std::string_view message);
  void OnAdVisibility(bool visible);
  // The slider's value (2 x the time scale, 0 to 6): the scale follows in steps of 0.5.
  void SetSliderValue(float value);
  void OpenErrorsLog();
  void CloseErrorsLog();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Draw();
  void UpdateInfo();
  int listener_ = 0;
  int window_ = 0;
  bool scroll_to_end_ = false;
  char info_line_[192] = "";  // what the labels show, without markup
  char fps_line_[32] = "";
  eng::Color fps_color_ = eng::Color::White();
};

}  // namespace Tesk
