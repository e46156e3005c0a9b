#include "game/shell/screenshot_taker.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "engine/render/window.h"
#include "game/shell/key_listener.h"

namespace {
struct State {
  // The capture is written when its frame is drawn: until then only this name holds it.
  std::string last_path;
  eng::Handle<ScreenShotTaker> instance;  // the one kept across scene loads
};

State& S() { return eng::ProcessState::Get<State>(); }
}  // namespace

std::string ScreenShotTaker::FilePath(const std::string& folder, const eng::DateTime& now) {
  std::string stem = folder + "/Sccreenshot_" + std::to_string(now.hour) + "-" +
                     std::to_string(now.minute) + "-" + std::to_string(now.second);
  std::string& last = S().last_path;
  std::string path = stem + ".png";
  for (int n = 2; path == last || eng::Files::Exists(path); ++n)
    path = stem + "_" + std::to_string(n) + ".png";
  last = path;
  return path;
}

void ScreenShotTaker::TakeScreenshot() {
  eng::log::Info("Screenshot taken");
  if (eng::Window* window = eng::Window::Get())
    window->RequestCapture(FilePath(eng::Paths::persistentDataPath(), eng::Clock::LocalNow()),
                           ScreenshotSize);
}

void ScreenShotTaker::Awake() {
  // A scene loaded again brings another: the first one stays the only one listening.
  if (S().instance && S().instance.get() != this) {
    set_enabled(false);
    eng::Destroy(gameObject());
    return;
  }
  S().instance = this;
  eng::DontDestroyOnLoad(gameObject());
}

void ScreenShotTaker::OnEnable() {
  KeyListener::OnKeyPressed().Add(
      KeyListener::KeyEvent::Handler::Bind(this, &ScreenShotTaker::OnKey));
}

void ScreenShotTaker::OnDisable() {
  KeyListener::OnKeyPressed().Remove(
      KeyListener::KeyEvent::Handler::Bind(this, &ScreenShotTaker::OnKey));
}

void ScreenShotTaker::OnKey(eng::KeyCode key) {
  if (key == eng::Input::KeyFromName("F12")) TakeScreenshot();
}
