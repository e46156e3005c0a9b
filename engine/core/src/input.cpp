/*
 * Turns queued input events into a steady picture of touches, keys and typing for each frame. The
 * Push functions only append to a queue; BeginFrame swaps that queue out, applies it in order and
 * publishes the result, which the getters then read unchanged until the next BeginFrame. Typed
 * text travels beside the queue in a byte buffer of its own, and focus and pause changes collect
 * in a list that TakeAppEvents empties.
 */
#include "engine/core/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "input_recorder.h"

namespace eng::Input {
namespace {

constexpr int kMaxTouches = 10;

// One queued event. The y of a touch still counts from the top here; BeginFrame flips it.
struct Raw {
  enum Kind {
    Down,
    Move,
    Up,
    Key,
    KeyUp,
    KeyRepeat,
    Text,
    Background,
    Foreground,
    Focus,
    Blur,
    Minimise,
    Restore
  };
  Kind kind;
  int finger = 0;
  float x = 0, y = 0;
  KeyCode key = 0;
  uint32_t text_at = 0, text_size = 0;  // a Text's bytes in the text buffer beside the queue
};

// A typing of the frame: its bytes lie in the frame's text buffer.
struct FrameTyped {
  EditKey key = EditKey::None;
  uint32_t text_at = 0, text_size = 0;
};

// A touch being followed across frames. last_position is where it stood at the end of the previous
// frame, the base for deltaPosition.
struct Live {
  Touch touch;
  bool began_this_frame = false;
  bool up_pending = false;  // lifted in the frame it went down: Ended shows next frame
  Vec2 last_position;
};

struct State {
  std::vector<Raw> raw;         // events since the last frame
  std::vector<Raw> processing;  // reused
  std::array<Live, kMaxTouches> live{};
  int live_count = 0;
  std::array<Touch, kMaxTouches> frame{};
  int frame_count = 0;
  std::vector<KeyCode> down, held;
  std::vector<FocusChange> app;
  std::string raw_text, frame_text;  // typed bytes of `raw` and of the frame's typing
  std::vector<FrameTyped> typed;
  size_t typed_taken = 0;
  bool typing_wanted = false;
  Vec2 mouse;
  State() {
    raw.reserve(64);
    processing.reserve(64);
    raw_text.reserve(256);
    frame_text.reserve(256);
    typed.reserve(16);
    down.reserve(16);
    held.reserve(16);
    app.reserve(4);
  }
};

State& S() { return ProcessState::Get<State>(); }

// The pointer is into the live array, so it holds only until BeginFrame next compacts that array.
Live* FindLive(int finger) {
  State& s = S();
  for (int i = 0; i < s.live_count; ++i)
    if (s.live[i].touch.fingerId == finger) return &s.live[i];
  return nullptr;
}

}  // namespace

int touchCount() { return S().frame_count; }

const Touch& GetTouch(int index) {
  State& s = S();
  // An index out of range gets this shared empty touch instead of a failure.
  static const Touch none{};
  return index >= 0 && index < s.frame_count ? s.frame[index] : none;
}

bool GetKeyDown(KeyCode key) {
  auto& d = S().down;
  return std::find(d.begin(), d.end(), key) != d.end();
}

bool GetKey(KeyCode key) {
  auto& h = S().held;
  return std::find(h.begin(), h.end(), key) != h.end();
}

KeyCode KeyFromName(std::string_view name) {
  // SDL wants a NUL-terminated name, which a string_view does not promise.
  std::string n(name);
  SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
  return k == SDLK_UNKNOWN ? 0 : KeyCode(k);
}

KeyCode Escape() { return SDLK_ESCAPE; }
Vec2 mousePosition() { return S().mouse; }

void PushDown(int finger, float x, float y) { S().raw.push_back({Raw::Down, finger, x, y}); }
void PushMove(int finger, float x, float y) { S().raw.push_back({Raw::Move, finger, x, y}); }
void PushUp(int finger, float x, float y) { S().raw.push_back({Raw::Up, finger, x, y}); }
void PushKey(KeyCode key, bool down) {
  Raw r{down ? Raw::Key : Raw::KeyUp};
  r.key = key;
  S().raw.push_back(r);
}
void PushBackground(bool background) {
  S().raw.push_back({background ? Raw::Background : Raw::Foreground});
}
// Window events share the queue, so they reach the frame in the order they came.
void PushFocus(bool focused) { S().raw.push_back({focused ? Raw::Focus : Raw::Blur}); }
void PushPause(bool paused) { S().raw.push_back({paused ? Raw::Minimise : Raw::Restore}); }
void PushText(std::string_view utf8) {
  State& s = S();
  if (utf8.empty()) return;
  Raw r{Raw::Text};
  // An offset rather than a pointer, because raw_text may move as more text is added.
  r.text_at = uint32_t(s.raw_text.size());
  r.text_size = uint32_t(utf8.size());
  s.raw_text += utf8;
  s.raw.push_back(r);
}
void PushKeyRepeat(KeyCode key) {
  Raw r{Raw::KeyRepeat};
  r.key = key;
  S().raw.push_back(r);
}

void SetTypingWanted(bool wanted) {
  State& s = S();
  s.typing_wanted = wanted;
  s.typed_taken = s.typed.size();  // what came before belongs to no one
}
bool typingWanted() { return S().typing_wanted; }

bool TakeTyped(Typed* out) {
  State& s = S();
  if (!s.typing_wanted || s.typed_taken >= s.typed.size()) return false;
  const FrameTyped& t = s.typed[s.typed_taken++];
  out->key = t.key;
  // The view points into frame_text, so the caller must copy it to keep it past the next
  // BeginFrame. For an edit key the size is 0 and the text is empty.
  out->text = std::string_view(s.frame_text).substr(t.text_at, t.text_size);
  return true;
}

namespace {
// Recorded where the frame applies the events, so each line carries that frame's number.
// A minimised window is recorded as a trip to the background, the nearest scripted event;
// focus alone has no script form, nor has a key's release (script keys are presses).
void Record(const Raw& r) {
  using Kind = ScriptEvent::Kind;
  switch (r.kind) {
    case Raw::Down:
      InputRecorder::Touch(Kind::Down, r.finger, r.x, r.y);
      break;
    case Raw::Move:
      InputRecorder::Touch(Kind::Move, r.finger, r.x, r.y);
      break;
    case Raw::Up:
      InputRecorder::Touch(Kind::Up, r.finger, r.x, r.y);
      break;
    case Raw::Key:
    case Raw::KeyRepeat:
      InputRecorder::Key(r.key);
      break;
    case Raw::Text:
      // By now BeginFrame has swapped the buffers, so the offsets refer to frame_text and no
      // longer to raw_text.
      InputRecorder::Text(std::string_view(S().frame_text).substr(r.text_at, r.text_size));
      break;
    case Raw::Background:
    case Raw::Minimise:
      InputRecorder::Background(true);
      break;
    case Raw::Foreground:
    case Raw::Restore:
      InputRecorder::Background(false);
      break;
    case Raw::KeyUp:
    case Raw::Focus:
    case Raw::Blur:
      break;
  }
}

EditKey EditKeyOf(KeyCode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return EditKey::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return EditKey::Submit;
    case SDLK_ESCAPE:
      return EditKey::Cancel;
    default:
      return EditKey::None;
  }
}

// Queues text or an edit key for TakeTyped, but only while typing is wanted. Keys that have no
// edit meaning are dropped here, though they still count for GetKeyDown and GetKey.
void Type(State& s, const Raw& r) {
  if (r.kind == Raw::Text) {
    if (s.typing_wanted)
      s.typed.push_back({EditKey::None, r.text_at, r.text_size});
    else
      log::Info("Input: typed text with no input field selected is ignored");
    return;
  }
  EditKey key = EditKeyOf(r.key);
  if (s.typing_wanted && key != EditKey::None) s.typed.push_back({key, 0, 0});
}
}  // namespace

// Must run once per frame before the getters are read. Old touches are aged first, then the queue
// is applied, then positions and deltas are published; ageing later would wipe the phases the new
// events set.
void BeginFrame(int screen_height) {
  State& s = S();
  s.down.clear();
  s.typed.clear();
  s.typed_taken = 0;
  // Touches that ended last frame are gone; the rest are still until they move.
  int kept = 0;
  for (int i = 0; i < s.live_count; ++i) {
    Live& l = s.live[i];
    TouchPhase p = l.touch.phase;
    if (p == TouchPhase::Ended || p == TouchPhase::Canceled) continue;
    l.last_position = l.touch.position;
    l.began_this_frame = false;
    // A tap that goes down and up within frame 5 shows Began in 5, Ended in 6 and is gone in 7, so
    // a quick tap is never missed.
    if (l.up_pending) {
      l.touch.phase = TouchPhase::Ended;
      l.up_pending = false;
    } else {
      l.touch.phase = TouchPhase::Stationary;
    }
    // Survivors move down over the dropped ones, which keeps the first live_count entries in use
    // and in order.
    s.live[kept++] = l;
  }
  s.live_count = kept;

  // Queue and text buffer must be swapped together, or the events' offsets would point into the
  // wrong bytes. Swapping also keeps the capacity of both for reuse.
  std::swap(s.raw, s.processing);
  s.raw.clear();
  std::swap(s.raw_text, s.frame_text);  // the frame's typing points into it until the next
  s.raw_text.clear();
  // With a screen height of 800, a y of 100 from the top becomes 700 from the bottom.
  auto flip = [screen_height](float y) { return float(screen_height) - y; };
  bool recording = InputRecorder::active();
  for (const Raw& r : s.processing) {
    // Recorded before it is applied and with y unflipped, the form in which a replay pushes it
    // back.
    if (recording) Record(r);
    switch (r.kind) {
      case Raw::Down: {
        // A second Down for a finger already followed restarts that touch in its slot.
        Live* l = FindLive(r.finger);
        if (!l) {
          // With all ten slots taken the new touch is ignored; its later Move and Up find no entry
          // and do nothing.
          if (s.live_count >= kMaxTouches) break;
          l = &s.live[s.live_count++];
        }
        *l = Live{};
        l->touch.fingerId = r.finger;
        l->touch.position = {r.x, flip(r.y)};
        l->last_position = l->touch.position;
        l->touch.phase = TouchPhase::Began;
        l->began_this_frame = true;
        break;
      }
      case Raw::Move:
        if (Live* l = FindLive(r.finger)) {
          l->touch.position = {r.x, flip(r.y)};
          // Position follows every move, but a touch that began this frame stays Began, and one
          // that has ended stays Ended.
          if (!l->began_this_frame && l->touch.phase != TouchPhase::Ended)
            l->touch.phase = TouchPhase::Moved;
        }
        break;
      case Raw::Up:
        if (Live* l = FindLive(r.finger)) {
          l->touch.position = {r.x, flip(r.y)};
          if (l->began_this_frame)
            l->up_pending = true;
          else
            l->touch.phase = TouchPhase::Ended;
        }
        break;
      case Raw::Key:
        // Two presses of one key in a frame are listed once. Repeats arrive as KeyRepeat and only
        // type, so holding a key does not make GetKeyDown true again.
        if (!GetKeyDown(r.key)) s.down.push_back(r.key);
        if (!GetKey(r.key)) s.held.push_back(r.key);
        Type(s, r);
        break;
      case Raw::KeyRepeat:
      case Raw::Text:
        Type(s, r);
        break;
      case Raw::KeyUp:
        std::erase(s.held, r.key);
        break;
      case Raw::Background:
        // The first two values say whether pause changed and to what, the last two the same for
        // focus. Leaving sends focus lost, then paused; coming back sends the reverse order.
        s.app.push_back({false, false, true, false});  // focus goes first
        s.app.push_back({true, true, false, false});
        // A touch still Canceled at the next BeginFrame is dropped there, even one with an Up
        // pending.
        for (int i = 0; i < s.live_count; ++i) s.live[i].touch.phase = TouchPhase::Canceled;
        break;
      case Raw::Foreground:
        s.app.push_back({true, false, false, false});
        s.app.push_back({false, false, true, true});
        break;
      case Raw::Focus:
      case Raw::Blur:
        s.app.push_back({false, false, true, r.kind == Raw::Focus});
        break;
      case Raw::Minimise:
      case Raw::Restore:
        s.app.push_back({true, r.kind == Raw::Minimise, false, false});
        break;
    }
  }
  s.processing.clear();
  // Script keys are presses, not holds.
  s.frame_count = s.live_count;
  for (int i = 0; i < s.live_count; ++i) {
    Live& l = s.live[i];
    // Several moves in a frame add up to one delta: from x 10 to 14 and then 20 gives 10. A touch
    // that just began has none.
    l.touch.deltaPosition =
        l.touch.phase == TouchPhase::Began ? Vec2{} : l.touch.position - l.last_position;
    s.frame[i] = l.touch;
    // Finger 0 stands for the mouse; after it lifts, the last position stays.
    if (l.touch.fingerId == 0) s.mouse = l.touch.position;
  }
}

// Hands out the oldest events first, at most max of them. The rest wait for the next call, as
// BeginFrame does not clear this list.
int TakeAppEvents(FocusChange* out, int max) {
  State& s = S();
  int n = std::min(max, int(s.app.size()));
  std::copy(s.app.begin(), s.app.begin() + n, out);
  s.app.erase(s.app.begin(), s.app.begin() + n);
  return n;
}

}  // namespace eng::Input
