/*
 * Answers from a cached flag whether the connection is metered, and refreshes that flag in the
 * background. IsMetered starts a detached thread when a refresh is due and returns the cached
 * value without waiting. The thread runs nmcli as a child process, reads its output through a
 * pipe, and stores what the parser makes of it. A failed run yields an empty reply, which parses
 * as not metered.
 */
#include "metered_network.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/process_state.h"

extern char** environ;

namespace eng::MeteredNetwork {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kRefresh = std::chrono::seconds(30);
constexpr int kReplyTimeoutMs = 2000;

// Shared with the asking thread, which may outlive the engine run that started it.
struct Cache {
  std::atomic<bool> metered{false};
  std::atomic<bool> asking{false};
};

struct State {
  std::shared_ptr<Cache> cache = std::make_shared<Cache>();
  Clock::time_point next_ask{};
};

State& S() { return ProcessState::Get<State>(); }

// nmcli's reply in the C locale, so that "yes" and "no" are not translated; empty when it
// cannot be started or does not answer in time.
std::string AskNmcli() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> env_text;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0 && std::strncmp(*e, "LANG=", 5) != 0)
      env_text.emplace_back(*e);
  env_text.emplace_back("LC_ALL=C");
  std::vector<char*> env;
  // Pointers are taken only once env_text is complete, because growing it could move the strings
  // they point into.
  for (std::string& t : env_text) env.push_back(t.data());
  env.push_back(nullptr);
  char a0[] = "nmcli", a1[] = "-t", a2[] = "-f", a3[] = "GENERAL.METERED", a4[] = "dev",
       a5[] = "show";
  char* argv[] = {a0, a1, a2, a3, a4, a5, nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "nmcli", &actions, nullptr, argv, env.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end, or the read below would never see the end of the
  // output after the child exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return {};
  }
  std::string reply;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kReplyTimeoutMs);
  bool finished = false;
  while (reply.size() < 65536) {
    // The deadline covers the whole reply, not each read: if output arrives after 1500 ms, the
    // next poll waits at most 500 ms.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, int(left.count())) <= 0) break;
    char buffer[1024];
    ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) {
      finished = n == 0;
      break;
    }
    reply.append(buffer, size_t(n));
  }
  close(fds[0]);
  // Killing comes before waitpid, which would otherwise block on a child that is still running.
  // The wait is needed in either case so that no zombie is left.
  if (!finished) kill(pid, SIGKILL);  // a manager that hangs gives no answer
  int status = 0;
  waitpid(pid, &status, 0);
  if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return reply;
}

}  // namespace

bool ParseNmcliReply(std::string_view reply) {
  bool yes = false, no = false;
  while (!reply.empty()) {
    size_t end = reply.find('\n');
    std::string_view line = reply.substr(0, end);
    reply.remove_prefix(end == std::string_view::npos ? reply.size() : end + 1);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);  // "yes", "no", "yes (guessed)", "unknown"
    if (value.starts_with("yes")) yes = true;
    if (value.starts_with("no")) no = true;
  }
  // Replies of "yes" and "unknown" give true; "yes" and "no" give false.
  return yes && !no;
}

bool IsMetered() {
  State& s = S();
  const auto now = Clock::now();
  // The time is tested first, so the asking flag is claimed only when a refresh is due. The
  // exchange lets one query run at a time, even if it outlasts the interval.
  if (now >= s.next_ask && !s.cache->asking.exchange(true)) {
    s.next_ask = now + kRefresh;
    // The thread holds its own reference, so the cache stays valid if State is destroyed first.
    std::shared_ptr<Cache> cache = s.cache;
    try {
      std::thread([cache] {
        cache->metered = ParseNmcliReply(AskNmcli());
        cache->asking = false;
      }).detach();
    } catch (const std::system_error&) {
      // No thread will clear the flag, so it is cleared here; the next attempt still waits for
      // next_ask.
      s.cache->asking = false;
    }
  }
  return s.cache->metered;
}

}  // namespace eng::MeteredNetwork
