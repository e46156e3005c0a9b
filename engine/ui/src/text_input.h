// Typed text and editing keys for input fields. The engine's event pump does not carry text,
// so this gathers SDL's text-input and key events through an event watch (SDL_AddEventWatch)
// while started, into a small fixed queue read once a frame.
#pragma once

namespace eng::TextInput {

enum class EditKey { None, Backspace, Submit, Cancel };

struct Event {
  EditKey key = EditKey::None;
  char text[32] = {};  // UTF-8 typed text when key is None
};

// Starts gathering and SDL's text input (the on-screen keyboard where there is one).
void Start();
// Stops both and drops what was not taken.
void Stop();
bool active();
// The oldest gathered event; false when there is none.
bool Poll(Event* out);

}  // namespace eng::TextInput
