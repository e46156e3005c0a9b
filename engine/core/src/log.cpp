/*
 * Sends each message to the console, an optional file and the registered listeners. The level
 * helpers and both exception helpers all end in Write, which does its output under one mutex and
 * then calls the listeners after releasing it. The same mutex guards the settings and the listener
 * list, so these can change while other threads log.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "engine/core/process_state.h"

namespace eng::log {
namespace {

struct State {
  std::mutex mutex;
  std::vector<std::pair<int, Listener>> listeners;
  int next_id = 1;
  bool console = true;
  FILE* file = nullptr;
  std::string file_path;
  ~State() {
    if (file) std::fclose(file);
  }
};

// A line logged after the engine shut down makes a fresh log: the console only, no file and
// no listeners.
State& S() { return ProcessState::Get<State>(); }

}  // namespace

std::string_view LevelName(Level level) {
  switch (level) {
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
    case Level::Exception:
      return "exception";
  }
  return "?";
}

void Write(Level level, std::string_view message) {
  State& s = S();
  std::vector<std::pair<int, Listener>> listeners;
  {
    std::lock_guard lock(s.mutex);
    if (s.console) {
      FILE* out = level == Level::Info ? stdout : stderr;
      if (level == Level::Info)
        std::fprintf(out, "%.*s\n", int(message.size()), message.data());
      else
        std::fprintf(out, "[%s] %.*s\n", LevelName(level).data(), int(message.size()),
                     message.data());
    }
    if (s.file) {
      std::fprintf(s.file, "[%s] %.*s\n", LevelName(level).data(), int(message.size()),
                   message.data());
      // Flushing after each line hands it to the system at once, so a crash of the process does
      // not lose it in the stdio buffer.
      std::fflush(s.file);
    }
    if (s.listeners.empty()) return;
    // The copy lets listeners run without the lock: one that logs or adds or removes a listener
    // would otherwise deadlock on the mutex. It also means that a listener removed by another
    // thread meanwhile may still get this message.
    listeners = s.listeners;
  }
  for (auto& [id, fn] : listeners) {
    try {
      fn(level, message);
    } catch (...) {
      // A listener that throws must not take the log down with it.
    }
  }
}

void Info(std::string_view m) { Write(Level::Info, m); }
void Warning(std::string_view m) { Write(Level::Warning, m); }
void Error(std::string_view m) { Write(Level::Error, m); }

void Exception(std::string_view tag, const std::exception& e) {
  std::string line(tag);
  line += " ";
  line += typeid(e).name();
  line += " - ";
  line += e.what();
  Write(Level::Exception, line);
}

// Call this only from within a catch block: it rethrows the exception being handled to learn its
// type, and a bare throw with none active ends the program.
void CurrentException(std::string_view tag) {
  try {
    throw;
  } catch (const std::exception& e) {
    Exception(tag, e);
  } catch (...) {
    std::string line(tag);
    line += " unknown exception";
    Write(Level::Exception, line);
  }
}

int AddListener(Listener listener) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Ids count up and are not reused, so removing an id twice cannot hit a later listener.
  int id = s.next_id++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void RemoveListener(int id) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

void SetConsole(bool enabled) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
}

bool OpenFile(const std::string& folder, std::string_view prefix, int keep) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // Keep the newest keep-1 earlier logs; names sort by time.
  std::vector<fs::path> old;
  for (auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".log") old.push_back(entry.path());
  std::sort(old.begin(), old.end());
  // Leaves room for the file about to be made: with keep 3 and five old logs, three go and two
  // stay. A keep of 1 or less removes all the old ones.
  while (int(old.size()) > std::max(0, keep - 1)) {
    fs::remove(old.front(), ec);
    old.erase(old.begin());
  }
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string base = folder + "/" + std::string(prefix) + "-" + stamp;
  std::string path = base + ".log";
  // A second log in the same second gets "-1", then "-2", since opening with "w" would empty the
  // existing file.
  for (int n = 1; fs::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + ".log";
  FILE* f = std::fopen(path.c_str(), "w");
  // The file already in use stays open when the new one cannot be made.
  if (!f) return false;
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = f;
  s.file_path = path;
  return true;
}

void CloseFile() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.file_path.clear();
}

std::string FilePath() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.file_path;
}

}  // namespace eng::log
