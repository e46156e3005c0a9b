// Saves the preferences over and over, as a game that stores often would, for the kill test.
// Usage: prefs_writer DIR [SAVES]. Prints "loaded N" with the count it found, then "saved N"
// once each save of count N is on disk; without SAVES it goes on until killed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace {

// Unbuffered, so that every line printed is out of the process before the next save begins.
void Say(const std::string& line) {
  std::string text = line + "\n";
  if (::write(STDOUT_FILENO, text.data(), text.size()) < 0) std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 1;
  eng::log::SetConsole(false);
  eng::EngineOptions options;
  options.window = false;
  options.open_log_file = false;
  options.data_dir = argv[1];
  options.product.name = "prefs_writer";
  if (auto error = eng::Engine::Init(options)) {
    Say("refused: " + *error);
    return 2;
  }
  long saves = argc > 2 ? std::atol(argv[2]) : -1;
  int count = eng::Prefs::GetInt("Count");
  Say("loaded " + std::to_string(count));
  for (long i = 0; i != saves; ++i) {
    ++count;
    eng::Prefs::SetInt("Count", count);
    // A text whose length changes, so that a file written over by another comes out torn.
    eng::Prefs::SetString("Filler", std::string(size_t(count % 997) * 8, char('a' + count % 26)));
    eng::Prefs::Save();
    Say("saved " + std::to_string(count));
  }
  eng::Engine::Shutdown();
  return 0;
}
