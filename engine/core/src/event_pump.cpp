/*
 * Drains SDL's event queue and passes what matters to Input, Application and Screen. Engine::Frame
 * calls it before Input::BeginFrame, so the events pushed here belong to the frame about to run.
 * The left mouse button acts as finger 0, while touches get numbers from 1 through a table in the
 * process state that lasts from one frame to the next.
 */
#include "event_pump.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/process_state.h"

namespace eng {
namespace {

// Real fingers after the mouse's finger 0; SDL's ids are large and unordered.
struct Fingers {
  std::vector<SDL_FingerID> ids;  // finger n is ids[n - 1]; -1 marks a lifted one
};

// The engine's finger for an SDL finger event; 0 when it is not one to pass on.
int FingerOf(const SDL_TouchFingerEvent& e, Uint32 type) {
  std::vector<SDL_FingerID>& ids = ProcessState::Get<Fingers>().ids;
  auto it = std::find(ids.begin(), ids.end(), e.fingerId);
  if (it != ids.end()) return int(it - ids.begin()) + 1;
  // A move or lift of a finger whose press was not seen has no number.
  if (type != SDL_FINGERDOWN) return 0;
  // Lifted slots are reused before the table grows. With A and B down as 1 and 2, lifting A and
  // pressing C makes C finger 1, and B stays 2.
  auto hole = std::find(ids.begin(), ids.end(), SDL_FingerID(-1));
  if (hole != ids.end()) {
    *hole = e.fingerId;
    return int(hole - ids.begin()) + 1;
  }
  ids.push_back(e.fingerId);
  return int(ids.size());
}

void PushFinger(const SDL_TouchFingerEvent& e, Uint32 type) {
  int finger = FingerOf(e, type);
  if (finger == 0 || finger > 9) return;
  // SDL gives touch positions as fractions of the window: 0.5 on a screen 1280 wide becomes 640.
  float x = e.x * float(Screen::width()), y = e.y * float(Screen::height());
  if (type == SDL_FINGERDOWN) Input::PushDown(finger, x, y);
  if (type == SDL_FINGERMOTION) Input::PushMove(finger, x, y);
  if (type == SDL_FINGERUP) {
    Input::PushUp(finger, x, y);
    // The slot is marked, not erased, because its position is the finger's number; erasing it
    // would renumber the fingers after it while they are still down.
    ProcessState::Get<Fingers>().ids[finger - 1] = SDL_FingerID(-1);
  }
}

}  // namespace

void PumpSdlEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_KEYDOWN:
        // A held key counts as one press, so its repeats are dropped, except for Backspace while
        // typing.
        if (!e.key.repeat)
          Input::PushKey(e.key.keysym.sym, true);
        else if (e.key.keysym.sym == SDLK_BACKSPACE && Input::typingWanted())
          Input::PushKeyRepeat(e.key.keysym.sym);  // a held Backspace keeps deleting
        break;
      case SDL_TEXTINPUT:
        // The desktop sends text for every key; only a field that wants it is told.
        if (Input::typingWanted()) Input::PushText(e.text.text);
        break;
      case SDL_KEYUP:
        Input::PushKey(e.key.keysym.sym, false);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // Mouse events that SDL makes up from touches are skipped, as the finger events already
        // report them.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          Input::PushDown(0, float(e.button.x), float(e.button.y));
        break;
      case SDL_MOUSEMOTION:
        // Movement counts only while the left button is held, as a finger does not hover.
        if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          Input::PushMove(0, float(e.motion.x), float(e.motion.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
          Input::PushUp(0, float(e.button.x), float(e.button.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        PushFinger(e.tfinger, e.type);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            Input::PushFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            Input::PushFocus(false);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            Input::PushPause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
            Input::PushPause(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Finger events later in the queue are scaled by the new size.
            Screen::SetSize(e.window.data1, e.window.data2);
            break;
        }
        break;
    }
  }
}

}  // namespace eng
