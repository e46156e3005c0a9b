// The bot's flags: --bot plays the game through touches, --bot-error sets its aim's spread,
// --bot-star the answer it gives the rate-me panel, --rounds stops the program after that many
// finished rounds (with or without the bot).
#pragma once

namespace eng {
class FlagParser;
}

namespace bot {

struct BotOptions {
  bool enabled = false;
  int rounds = 0;  // 0: no limit
  // The spread of the aim: the standard deviation of each drag component, as a fraction of
  // the drag's length. Enough that a round ends while most shots still hit.
  double error = 0.025;
  // At the rate-me panel: the fifth star (a positive answer) or the first and then close.
  bool positive_star = true;
};

void AddBotFlags(eng::FlagParser& flags, BotOptions& options);

}  // namespace bot
