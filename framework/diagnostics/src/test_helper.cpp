/*
 * Draws a testers' overlay and feeds it from a log listener, an ad visibility callback and a
 * refresh once a second. OnEnable registers all of these and OnDisable takes them back. UpdateInfo
 * formats text into buffers, and Draw shows them and acts on clicks in the same pass, since the
 * controls are immediate-mode. An open error log replaces the other controls and keeps the game's
 * event system disabled until it closes.
 */
#include "test_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/overlay.h"
#include "engine/render/overlay_controls.h"
#include "engine/ui/event_system.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/audio/audio_stream_container.h"
#include "framework/core/service_container.h"
#include "framework/services/ads_interop.h"

namespace Tesk {
namespace {

using Self = HiddenInformation::TestHelper;
constexpr float kBaseFontPixels = 13;  // the overlay's own font size
const eng::Color kRed(1, 0.2f, 0.2f, 1);
const eng::Color kOrange(1, 0.6f, 0.1f, 1);

float ScreenWidth() { return float(eng::Screen::width()); }
float ScreenHeight() { return float(eng::Screen::height()); }

bool Inside(const eng::Rect& r, eng::Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Adding and removing both build the handler here, so that removal names the same object and
// method that were added.
Delegate<void(bool)> AdHandler(Self* self) {
  return Delegate<void(bool)>::Bind(self, &Self::OnAdVisibility);
}

}  // namespace

Self* Self::Find() {
  eng::GameObject* host = ServiceContainer::existingHost();
  return host ? host->GetComponent<TestHelper>() : nullptr;
}

// Asking for the state it is already in changes nothing, so switching on twice adds no second
// helper.
void Self::Switch(bool on) {
  TestHelper* helper = Find();
  if (on && !helper) ServiceContainer::AddComponent<TestHelper>();
  if (!on && helper) eng::Destroy(helper);
}

void Self::OnEnable() {
  float w = ScreenWidth(), h = ScreenHeight();
  // Sized from the longer and the shorter side, so the button is as large in portrait as in
  // landscape: 1920 by 1080 pixels give 124.8 by 64.8.
  mainBtnRect = {w * 0.01f, h * 0.5f, std::max(w, h) * 0.065f, std::min(w, h) * 0.06f};
  systemInfoRect = {5, 0, w / 2, h / 2};
  // Matches the 256 bytes of the buffer UpdateInfo copies from, so later refreshes need no new
  // memory.
  totalSystemInfo.reserve(256);
  eng::Handle<TestHelper> self = this;
  listener_ = eng::log::AddListener([self](eng::log::Level level, std::string_view message) {
    if (TestHelper* t = self.get()) t->OnLogMessage(level, message);
  });
  ADS::Core::AdsInterop::AddOnFullscreenAdVisibilityChanged(AdHandler(this));
  // Without a window there is nothing to draw on; the counting still runs.
  if (eng::Overlay::Init()) {
    eng::Overlay::SetEnabled(true);
    // The callback holds a bare this, so OnDisable must remove the window before the helper goes
    // away.
    window_ = eng::Overlay::AddWindow([this] { Draw(); });
  }
  nextUpdateTime = 0;
  // Fills the buffers now, so that the first Draw has text to show.
  UpdateInfo();
}

void Self::OnDisable() {
  eng::log::RemoveListener(listener_);
  ADS::Core::AdsInterop::RemoveOnFullscreenAdVisibilityChanged(AdHandler(this));
  // Zero means no window was made in OnEnable, and then the overlay was not enabled here either.
  if (window_) {
    eng::Overlay::RemoveWindow(window_);
    eng::Overlay::SetEnabled(false);
    window_ = 0;
  }
  // Otherwise the event system would stay disabled after the helper is gone.
  if (openErrorsLog) CloseErrorsLog();
}

void Self::OnLogMessage(eng::log::Level level, std::string_view message) {
  if (level != eng::log::Level::Error && level != eng::log::Level::Exception) return;
  ++errorsCount;
  // The first line is the message; the lines after it, when any, are its trace.
  size_t end = message.find('\n');
  std::string_view head = message.substr(0, end);
  errorsList += "-- ";
  errorsList += head;
  errorsList += '\n';
  additionalLine += int(head.size()) / line_columns;
  int shown = 0;
  // Empty lines do not count towards stack_lines: a trace of a blank line and then a, b, c, d
  // keeps a, b and c. After the last line end becomes npos, which stops the loop.
  while (end != std::string_view::npos && shown < stack_lines) {
    size_t start = end + 1;
    end = message.find('\n', start);
    std::string_view line =
        message.substr(start, end == std::string_view::npos ? end : end - start);
    if (line.empty()) continue;
    errorsList += " > ";
    errorsList += line;
    errorsList += '\n';
    additionalLine += int(line.size()) / line_columns;
    ++shown;
  }
  errorsList += '\n';
}

void Self::OnAdVisibility(bool visible) {
  if (visible) ++interShownCount;
}

// The value is rounded down to a whole step: 3.7 becomes 3 and a time scale of 1.5. Draw reads the
// scale back on the next pass, so the knob settles on the step.
void Self::SetSliderValue(float value) {
  value = std::clamp(value, 0.f, 6.f);
  eng::Time::SetTimeScale(std::floor(value) * 0.5f);
  if (!firstChange) return;
  firstChange = false;
  // From now on the sounds slow down and speed up with the game.
  for (Audio::AudioStreamContainer* group : Audio::AudioControllerBase::GetGroups())
    group->SetHandleTimeScale(true);
}

void Self::OpenErrorsLog() {
  // A copy, so errors that arrive while the log is open do not change the text being read.
  errorContent = errorsList;
  errorContentRect = {0, 0, ScreenWidth() * 0.95f, 0};
  openErrorsLog = true;
  scroll_to_end_ = true;
  // Kept in a handle so that closing enables the same event system again, or none if it has been
  // destroyed meanwhile.
  eventSystem = eng::EventSystem::current();
  if (eng::EventSystem* events = eventSystem.get()) events->set_enabled(false);
}

void Self::CloseErrorsLog() {
  openErrorsLog = false;
  if (eng::EventSystem* events = eventSystem.get()) events->set_enabled(true);
}

void Self::UpdateInfo() {
  // Taken from a single frame and from unscaled time, so the slider does not distort it: 0.016
  // seconds give 62. It is computed even when the lines are hidden, because the button then shows
  // it.
  float dt = eng::Time::unscaledDeltaTime();
  lastFPS = dt > 0 ? int(1 / dt) : 0;
  if (!open) return;
  eng::Scene* scene = eng::SceneManager::GetActiveScene();
  const char* name = scene ? scene->name().c_str() : "";
  int since = int(eng::Time::timeSinceLevelLoad());
  // Minutes are not folded into hours: 3725 seconds show as 62:05.
  int seconds = int(eng::Time::unscaledTime());
  // Fixed buffers: the once-a-second refresh allocates nothing.
  std::snprintf(info_line_, sizeof info_line_,
                "Scene: %s : %d sec\nInter count %d\nTime: %02d:%02d", name, since, interShownCount,
                seconds / 60, seconds % 60);
  std::snprintf(fps_line_, sizeof fps_line_, " FPS: %d", lastFPS);
  const char* colour = lastFPS < 15 ? "<color=red>" : lastFPS < 50 ? "<color=orange>" : "";
  char total[sizeof info_line_ + 64];
  // The closing tag is printed under the same limit of 50 that opens one: 49 gets both tags, 50
  // gets neither.
  std::snprintf(total, sizeof total,
                "Scene: <b>%s</b> : %d sec\nInter count %d\nTime: %02d:%02d%s%s%s", name, since,
                interShownCount, seconds / 60, seconds % 60, colour, fps_line_,
                lastFPS < 50 ? "</color>" : "");
  totalSystemInfo.assign(total);
  fps_color_ = lastFPS < 15 ? kRed : lastFPS < 50 ? kOrange : eng::Color::White();
}

void Self::LateUpdate() {
  // The main button follows a press that began on it; screen y from the top.
  for (int i = 0; i < eng::Input::touchCount(); ++i) {
    const eng::Touch& t = eng::Input::GetTouch(i);
    if (t.fingerId != 0) continue;
    eng::Vec2 at{t.position.x, ScreenHeight() - t.position.y};
    eng::Vec2 centre{mainBtnRect.x + mainBtnRect.width / 2, mainBtnRect.y + mainBtnRect.height / 2};
    if (t.phase == eng::TouchPhase::Began && Inside(mainBtnRect, at)) {
      drag = true;
      // The offset of the finger from the button's centre, which keeps the button from jumping
      // under it. For a button at x 100 and 120 wide, a press at 170 stores 10, and moving to 270
      // puts x at 200, the same 100 pixels further.
      startTouch = {at.x - centre.x, at.y - centre.y};
    } else if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      drag = false;
    } else if (drag) {
      mainBtnRect.x = at.x - startTouch.x - mainBtnRect.width / 2;
      mainBtnRect.y = at.y - startTouch.y - mainBtnRect.height / 2;
    }
  }
  // Unscaled time keeps the refresh running when the slider stops the game.
  if (eng::Time::unscaledTime() < nextUpdateTime) return;
  nextUpdateTime = eng::Time::unscaledTime() + 1;
  UpdateInfo();
}

void Self::Draw() {
  // Text is half the button's height: 64.8 pixels give 32.4, about 2.5 times the base size. It
  // never shrinks below the base.
  float font = std::max(1.f, mainBtnRect.height / 2 / kBaseFontPixels);
  const eng::Rect& b = mainBtnRect;
  if (openErrorsLog) {
    eng::Rect view{5, 0, ScreenWidth() - 15, ScreenHeight()};
    if (eng::Overlay::ScrollText(view, errorContent, scroll_to_end_, font)) CloseErrorsLog();
    // Jumps to the newest errors on the first pass only; after that the reader can scroll.
    scroll_to_end_ = false;
    return;
  }
  char caption[24];
  if (open)
    std::snprintf(caption, sizeof caption, "Hide");
  else
    std::snprintf(caption, sizeof caption, "%d", lastFPS);
  if (eng::Overlay::Button(b, caption, font)) open = !open;
  if (open) {
    eng::Overlay::Label(systemInfoRect, info_line_, eng::Color::White(), font);
    // Sits below info_line_, which has three lines. At a font factor of 2 that is 93.6 pixels
    // down, and another line in that text would need a larger factor here.
    eng::Rect fps{systemInfoRect.x, systemInfoRect.y + 3 * kBaseFontPixels * font * 1.2f,
                  systemInfoRect.width, kBaseFontPixels * font * 1.5f};
    eng::Overlay::Label(fps, fps_line_, fps_color_, font);
    eng::Rect slider{b.x + b.width * 1.1f, b.y, b.width * 3, b.height};
    // Read from the engine on each pass, so a scale set elsewhere moves the knob too.
    float value = eng::Time::timeScale() * 2;
    if (eng::Overlay::Slider(slider, &value, 0, 6)) SetSliderValue(value);
    char scale[32];
    std::snprintf(scale, sizeof scale, "Scale x%g", double(eng::Time::timeScale()));
    eng::Overlay::Label({slider.x, slider.y - b.height, slider.width, b.height}, scale,
                        eng::Color::White(), font);
  }
  if (errorsCount > 0) {
    char errors[32];
    std::snprintf(errors, sizeof errors, "ERRORS: %d", errorsCount);
    if (eng::Overlay::Button({b.x, b.y + b.height + 3, b.width * 2, b.height}, errors, font))
      OpenErrorsLog();
  }
}

}  // namespace Tesk
