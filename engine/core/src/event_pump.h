// SDL's window, key, mouse and touch events, turned into the engine's input events.
#pragma once

namespace eng {

// Takes every event SDL has queued since the last call.
void PumpSdlEvents();

}  // namespace eng
