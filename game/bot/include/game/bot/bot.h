// The headless player. It plays through the input path a person uses: touches pushed as
// screen pixels from the top left, found from the same touch targets the state dump lists.
// It presses play in the menu, aims every shot at the can (wind and a moving target taken
// into account), drags on the kick area and lets go, presses the rate-me panel's control and
// the win screen's restart. Its aim carries a seeded spread, so runs repeat; it draws nothing
// from the game's random source, so a recording of its touches replays the run without it.
#pragma once

#include "game/bot/bot_options.h"

namespace bot {

struct BotStats {
  int shots = 0;   // kicks made
  int hits = 0;    // kicks that knocked the can off
  int rounds = 0;  // rounds finished since start
};

// Adds the bot (with --bot) and the round limit (with --rounds) to the engine, and the "bot"
// section of the state dump (with --bot). Call after the window is open.
void StartBot(const BotOptions& options);
const BotStats& Stats();

}  // namespace bot
