// Touches and keys of the current frame. Screen positions are pixels with the origin
// at the bottom left (y up), as the cameras convert them.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;       // screen pixels, origin bottom left
  Vec2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// Key codes are SDL's; names as SDL names them ("Escape", "Space", "F12").
using KeyCode = int;

// Typing for a text field, in the order it came: typed text or an editing key.
enum class EditKey { None, Backspace, Submit, Cancel };
struct Typed {
  EditKey key = EditKey::None;
  std::string_view text;  // UTF-8 when key is None; valid until the next frame
};

namespace Input {
int touchCount();
const Touch& GetTouch(int index);
bool GetKeyDown(KeyCode key);                // went down this frame
bool GetKey(KeyCode key);                    // held
KeyCode KeyFromName(std::string_view name);  // 0 when unknown
KeyCode Escape();
Vec2 mousePosition();

// Raw events, from SDL or a script; positions in pixels with the origin top left.
void PushDown(int finger, float x, float y);
void PushMove(int finger, float x, float y);
void PushUp(int finger, float x, float y);
void PushKey(KeyCode key, bool down = true);
void PushBackground(bool background);  // the system pauses (true) or resumes the application
void PushFocus(bool focused);          // the window gains or loses focus
void PushPause(bool paused);           // the window is minimised or restored
// Typed text (UTF-8), from the window or a script's text line. It reaches a text field only
// while one wants typing; otherwise it is dropped with a log line.
void PushText(std::string_view utf8);
// A held key's repeat: it edits a text field (Backspace) but is no new press.
void PushKeyRepeat(KeyCode key);

// Whether a text field takes typing (set by the field that has the focus).
void SetTypingWanted(bool wanted);
bool typingWanted();
// The next typing of this frame not yet taken; false when there is none.
bool TakeTyped(Typed* out);

// The frame loop's side: applies the events pushed since the last call.
void BeginFrame(int screen_height);
// Application pause/focus changes since the last frame (read once by the loop).
struct FocusChange {
  bool has_pause = false, paused = false;
  bool has_focus = false, focused = false;
};
int TakeAppEvents(FocusChange* out, int max);
}  // namespace Input

}  // namespace eng
