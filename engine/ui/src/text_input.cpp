#include "text_input.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <mutex>

#include "engine/core/process_state.h"

namespace eng::TextInput {
namespace {

constexpr size_t kCapacity = 64;

int Watch(void*, SDL_Event* e);

struct Queue {
  // SDL may still hold the watch (a field left focused as the engine stopped).
  ~Queue() { SDL_DelEventWatch(Watch, nullptr); }
  std::mutex lock;  // SDL may call a watch from the thread that pushed the event
  std::array<Event, kCapacity> events;
  size_t head = 0, count = 0;
  bool active = false;

  void Push(const Event& e) {
    if (count == kCapacity) return;  // typing faster than frames: the rest is dropped
    events[(head + count) % kCapacity] = e;
    ++count;
  }
};

Queue& Q() { return ProcessState::Get<Queue>(); }

int Watch(void*, SDL_Event* e) {
  Queue& q = Q();
  std::lock_guard<std::mutex> hold(q.lock);
  if (!q.active) return 0;
  Event out;
  if (e->type == SDL_TEXTINPUT) {
    static_assert(sizeof(out.text) == sizeof(e->text.text));
    std::memcpy(out.text, e->text.text, sizeof(out.text));
    out.text[sizeof(out.text) - 1] = 0;
    q.Push(out);
  } else if (e->type == SDL_KEYDOWN) {
    switch (e->key.keysym.sym) {
      case SDLK_BACKSPACE:
        out.key = EditKey::Backspace;
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        out.key = EditKey::Submit;
        break;
      case SDLK_ESCAPE:
        out.key = EditKey::Cancel;
        break;
      default:
        return 0;
    }
    q.Push(out);
  }
  return 0;
}

}  // namespace

void Start() {
  // SDL forgets its watches when it quits, so each start adds this one afresh.
  SDL_DelEventWatch(Watch, nullptr);
  SDL_AddEventWatch(Watch, nullptr);
  {
    std::lock_guard<std::mutex> hold(Q().lock);
    Q().active = true;
    Q().count = 0;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Stop() {
  SDL_DelEventWatch(Watch, nullptr);
  {
    std::lock_guard<std::mutex> hold(Q().lock);
    Q().active = false;
    Q().count = 0;
  }
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool active() {
  std::lock_guard<std::mutex> hold(Q().lock);
  return Q().active;
}

bool Poll(Event* out) {
  Queue& q = Q();
  std::lock_guard<std::mutex> hold(q.lock);
  if (q.count == 0) return false;
  *out = q.events[q.head];
  q.head = (q.head + 1) % kCapacity;
  --q.count;
  return true;
}

}  // namespace eng::TextInput
