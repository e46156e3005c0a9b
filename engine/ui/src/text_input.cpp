/*
 * Switches typing on and off in the engine's input, and in SDL only when its video subsystem is
 * running.
 */
#include "text_input.h"

#include <SDL.h>

namespace eng::TextInput {

void Start() {
  Input::SetTypingWanted(true);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Stop() {
  Input::SetTypingWanted(false);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool active() { return Input::typingWanted(); }

bool Poll(Event* out) { return Input::TakeTyped(out); }

}  // namespace eng::TextInput
