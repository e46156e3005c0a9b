// fieldshot: the game's program, in a window or headless.
#include <cstdio>

#include "app/program.h"
#include "engine/core/engine.h"
#include "engine/core/flags.h"
#include "framework/core/settings_loader.h"
#include "framework/localization/init_localization.h"
#include "game/bot/bot.h"

int main(int argc, char** argv) {
  eng::EngineOptions options;
  eng::FlagParser flags;
  // All four modules add their flags to the same parser before Parse runs; the engine and bot
  // flags fill the option structs used below.
  eng::AddEngineFlags(flags, options);
  Tesk::AddSettingsFlags(flags);
  Tesk::AddLocalizationFlags(flags);
  bot::BotOptions bot;
  bot::AddBotFlags(flags, bot);
  if (auto error = flags.Parse(argc, argv)) {
    std::fprintf(stderr, "fieldshot: %s\nTry 'fieldshot --help'.\n", error->c_str());
    return 2;
  }
  if (flags.helpRequested()) {
    std::fputs(flags.Help("fieldshot").c_str(), stdout);
    return 0;
  }
  // A nonzero status becomes the exit code, and neither the bot nor the engine is started.
  if (int status = app::StartProgram(options)) return status;
  bot::StartBot(bot);
  eng::Engine::Boot();
  return eng::Engine::Run();
}
