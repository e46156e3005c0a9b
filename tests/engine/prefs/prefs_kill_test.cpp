// Kills programs in the middle of their saves, some of them with a second program started on
// the same data folder: the preference file must always parse and hold the last saved count.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "temp_folder.h"

extern char** environ;

namespace {

// A writer program with its output on a pipe.
struct Writer {
  pid_t pid = -1;
  int output = -1;
  std::string text;  // read so far
};

Writer Start(const std::string& folder, const char* saves = nullptr) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
  std::string program = PREFS_WRITER;
  std::vector<char*> argv = {program.data(), const_cast<char*>(folder.c_str())};
  if (saves) argv.push_back(const_cast<char*>(saves));
  argv.push_back(nullptr);
  Writer w;
  if (posix_spawn(&w.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
    w.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_ends[1]);
  w.output = pipe_ends[0];
  return w;
}

struct Ended {
  int status = -1;  // the exit status, or -signal
  std::optional<int> loaded;
  std::optional<int> last_saved;
  std::string refused;
};

// Waits until the writer has said its first line (it holds the store, or was refused) or
// ended, for 20 s at most: the kill then falls among its saves, however slow its start.
void AwaitFirstLine(Writer& w) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  char buffer[4096];
  while (w.text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd ready{w.output, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    ssize_t n = ::read(w.output, buffer, sizeof buffer);
    if (n <= 0) return;
    w.text.append(buffer, size_t(n));
  }
}

Ended Finish(Writer& w, bool kill) {
  if (kill) ::kill(w.pid, SIGKILL);
  std::string text = w.text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(w.output, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  ::close(w.output);
  int raw = 0;
  ::waitpid(w.pid, &raw, 0);
  Ended e;
  e.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.starts_with("loaded ")) e.loaded = std::stoi(line.substr(7));
    if (line.starts_with("saved ")) e.last_saved = std::stoi(line.substr(6));
    if (line.starts_with("refused: ")) e.refused = line.substr(9);
  }
  return e;
}

TEST(PrefsKillTest, KilledSavesAndSecondProgramsLeaveTheLastSavedValues) {
  TempFolder root;
  const std::string folder = root.path();
  std::mt19937 random(26);
  int saved = 0;  // the highest count a writer said was on disk
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Some rounds start a second program with the first, racing it for the folder; some
    // start it once the first holds the folder, when it must be refused.
    Writer first = Start(folder);
    ASSERT_GT(first.pid, 0);
    std::optional<Writer> second;
    if (round % 3 == 2) second = Start(folder);
    AwaitFirstLine(first);
    bool must_refuse = round % 3 == 1 && first.text.starts_with("loaded ");
    if (round % 3 == 1) {
      second = Start(folder);
      AwaitFirstLine(*second);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 10000));
    // The second goes first: while the first lives it holds the folder, so a second that
    // started late cannot take it over in the moment between the two kills.
    if (second) ::kill(second->pid, SIGKILL);
    ::kill(first.pid, SIGKILL);
    std::vector<Ended> ended = {Finish(first, false)};
    if (second) ended.push_back(Finish(*second, false));
    if (must_refuse) {
      EXPECT_FALSE(ended[1].refused.empty()) << "a second program ran";
    }
    int ran = 0;
    for (const Ended& e : ended) {
      if (!e.refused.empty()) {
        // The other one holds the folder. The kill may come before the exit.
        EXPECT_TRUE(e.status == 2 || e.status == -SIGKILL) << e.status;
        EXPECT_NE(e.refused.find("is in use by another running prefs_writer"), std::string::npos)
            << e.refused;
        ++refused;
        continue;
      }
      if (!e.loaded) continue;  // killed before it had read the store
      ++ran;
      // The save under way at the previous kill may have reached the disk.
      EXPECT_TRUE(*e.loaded == saved || *e.loaded == saved + 1)
          << "loaded " << *e.loaded << " after " << saved << " was saved";
      saved = std::max(saved, e.last_saved.value_or(*e.loaded));
    }
    EXPECT_LE(ran, 1) << "two programs wrote one data folder";
    if (HasFailure()) break;
  }
  EXPECT_GT(saved, 0) << "no save finished: the kills come too soon";
  EXPECT_GE(refused, 100) << "every second program started after the first is refused";

  // What a clean start finds: the main file parses and holds the last count, nothing was set
  // aside as damaged, and no temporary file is left.
  Writer last = Start(folder, "0");
  Ended e = Finish(last, false);
  EXPECT_EQ(e.status, 0);
  ASSERT_TRUE(e.loaded);
  EXPECT_TRUE(*e.loaded == saved || *e.loaded == saved + 1) << *e.loaded << " vs " << saved;
  auto doc = nlohmann::json::parse(ReadRaw(root / "data/prefs.json"), nullptr, false);
  ASSERT_TRUE(doc.is_object());
  EXPECT_EQ(doc["ints"]["Count"], *e.loaded);
  for (auto& entry : std::filesystem::directory_iterator(root / "data")) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "prefs.json" || name == "prefs.bak" || name == "instance.lock") << name;
  }
}

}  // namespace
