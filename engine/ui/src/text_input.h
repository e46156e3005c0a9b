// Typed text and editing keys for input fields: the engine's input carries them in the order
// they came (from the window or a script's text lines); this starts and stops taking them.
#pragma once

#include "engine/core/input.h"

namespace eng::TextInput {

using EditKey = eng::EditKey;
using Event = Typed;

// Starts taking typing and SDL's text input (the on-screen keyboard where there is one).
void Start();
// Stops both and drops what was not taken.
void Stop();
bool active();
// The oldest typing of the frame not yet taken; false when there is none.
bool Poll(Event* out);

}  // namespace eng::TextInput
