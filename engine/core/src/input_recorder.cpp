#include "input_recorder.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"

namespace eng::InputRecorder {
namespace {

struct State {
  std::FILE* file = nullptr;
  std::string path;
  ScriptEvent event;  // reused, so a key name costs no allocation once seen
  ~State() {
    if (file) std::fclose(file);
  }
};

State& S() { return ProcessState::Get<State>(); }

// Each line is flushed at once: a run that crashes keeps every event up to the crash.
void Write(ScriptEvent& e) {
  State& s = S();
  e.frame = std::max<int64_t>(1, Time::frameCount());
  char line[160];
  size_t n = InputScript::FormatTo(e, line, sizeof line - 1);
  line[n++] = '\n';
  if (std::fwrite(line, 1, n, s.file) != n || std::fflush(s.file) != 0) {
    log::Error("--record: cannot write " + s.path + ": " + std::strerror(errno) +
               "; recording stops");
    Stop();
  }
}

}  // namespace

std::optional<std::string> Start(const std::string& path, std::string_view header) {
  Stop();
  State& s = S();
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return "cannot write " + path + ": " + std::strerror(errno);
  s.file = f;
  s.path = path;
  std::string first = "# " + std::string(header) + "\n";
  if (std::fputs(first.c_str(), f) < 0 || std::fflush(f) != 0) {
    std::string error = "cannot write " + path + ": " + std::strerror(errno);
    Stop();
    return error;
  }
  return std::nullopt;
}

void Stop() {
  State& s = S();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

bool active() { return S().file != nullptr; }

void Touch(ScriptEvent::Kind kind, int finger, float x, float y) {
  if (!active()) return;
  ScriptEvent& e = S().event;
  e.kind = kind;
  e.finger = finger;
  e.x = x;
  e.y = y;
  Write(e);
}

void Key(KeyCode key) {
  if (!active()) return;
  const char* name = SDL_GetKeyName(SDL_Keycode(key));
  if (!name[0]) return;  // a key without a name cannot be scripted
  ScriptEvent& e = S().event;
  e.kind = ScriptEvent::Kind::Key;
  e.key = name;
  Write(e);
}

void Background(bool background) {
  if (!active()) return;
  ScriptEvent& e = S().event;
  e.kind = background ? ScriptEvent::Kind::Background : ScriptEvent::Kind::Foreground;
  Write(e);
}

void Text(std::string_view utf8) {
  if (!active()) return;
  ScriptEvent& e = S().event;
  e.kind = ScriptEvent::Kind::Text;
  // A line ends the text, so line breaks (which no field takes) are left out; long texts go
  // in pieces cut between code points, which the replay types in turn in the same frame.
  constexpr size_t kPiece = 96;
  while (!utf8.empty()) {
    size_t n = std::min(utf8.size(), kPiece);
    while (n > 1 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    e.key.clear();
    for (char c : utf8.substr(0, n))
      if (c != '\r' && c != '\n') e.key += c;
    utf8.remove_prefix(n);
    if (!e.key.empty()) Write(e);
  }
}

void Network(NetworkReachability network) {
  if (!active()) return;
  ScriptEvent& e = S().event;
  e.kind = ScriptEvent::Kind::Network;
  e.network = network;
  Write(e);
}

}  // namespace eng::InputRecorder
