// Stops the program once a number of rounds have finished, so a recorded bot run and its
// replay end at the same frame.
#pragma once

namespace bot {

// Adds an engine system that quits after the frame in which the n-th round finished.
void LimitRounds(int n);

}  // namespace bot
