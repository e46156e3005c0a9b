/*
 * Registers the command-line flags whose handlers write straight into the caller's BotOptions, so
 * that object must outlive the parsing. A value handler returns an empty string to accept, or a
 * text saying what it expected, and then leaves the option as it was.
 */
#include "game/bot/bot_options.h"

#include <string>
#include <string_view>

#include "engine/core/flags.h"

namespace bot {

void AddBotFlags(eng::FlagParser& flags, BotOptions& o) {
  flags.AddSwitch("--bot", "play by itself, through the touches a player makes",
                  [&o] { o.enabled = true; });
  flags.Add("--bot-error", "F",
            "the bot's aim spread: standard deviation of the drag as a fraction of its length "
            "(default 0.025)",
            [&o](std::string_view v) -> std::string {
              auto f = eng::ParseNumber(v);
              // Written as !(*f >= 0) rather than *f < 0 so that NaN, which fails both
              // comparisons, is refused too.
              if (!f || !(*f >= 0) || *f > 10) return "expected a fraction from 0 to 10";
              o.error = *f;
              return {};
            });
  flags.Add("--bot-star", "positive|negative",
            "the bot's answer at the rate-me panel: the fifth star, or the first star and then "
            "close (default positive)",
            [&o](std::string_view v) -> std::string {
              if (v != "positive" && v != "negative") return "expected positive or negative";
              o.positive_star = v == "positive";
              return {};
            });
  flags.Add("--rounds", "N", "stop after N finished rounds",
            [&o](std::string_view v) -> std::string {
              auto n = eng::ParseInteger(v);
              // 0 is refused because BotOptions reads it as no limit; the upper bound keeps the
              // cast to int lossless.
              if (!n || *n < 1 || *n > 1000000) return "expected a whole number of rounds from 1";
              o.rounds = int(*n);
              return {};
            });
}

}  // namespace bot
