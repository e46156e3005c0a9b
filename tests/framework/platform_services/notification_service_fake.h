// A private session bus of the test's own (dbus-daemon with a config of ours) and a fake
// desktop notification service on it that records what it was asked to show, or refuses.
// Never the user's bus.
#pragma once

#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this. It is passed on so that the daemon inherits the
// test's environment.
extern char** environ;

namespace test {

// Owns a dbus-daemon child process from Start until destruction. Copying is ruled out because two
// owners would signal and wait for the same process.
class PrivateSessionBus {
 public:
  // Nothing when dbus-daemon is missing or does not start.
  static std::unique_ptr<PrivateSessionBus> Start(const std::filesystem::path& folder) {
    const char* daemon = "/usr/bin/dbus-daemon";
    if (access(daemon, X_OK) != 0) return nullptr;
    std::filesystem::create_directories(folder);
    const std::filesystem::path config = folder / "session.conf";
    // The stream is a temporary, closed at the end of this statement, so the whole config is on
    // disk before the daemon reads it.
    std::ofstream(config)
        << R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=)"
        << folder.string() << R"(</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
    int out[2];
    if (pipe(out) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The daemon's standard output becomes the write end of the pipe, where it prints its address.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Its notes on resource limits a test may not raise are of no interest here.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::string config_arg = "--config-file=" + config.string();
    // With --nofork the daemon stays in the spawned process, so pid is the right one to signal and
    // wait for later.
    char* argv[] = {const_cast<char*>(daemon), const_cast<char*>(config_arg.c_str()),
                    const_cast<char*>("--print-address"), const_cast<char*>("--nofork"), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, daemon, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end, or the read below would not see the end of the pipe
    // when the daemon dies without printing.
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      return nullptr;
    }
    // Each read blocks until the daemon writes or closes the pipe, so no polling for its start is
    // needed.
    std::string address;
    char c = 0;
    while (read(out[0], &c, 1) == 1 && c != '\n') address += c;
    close(out[0]);
    // No address means no usable bus. The child is still waited for, so that it does not stay
    // behind as a zombie.
    if (address.empty()) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      return nullptr;
    }
    std::unique_ptr<PrivateSessionBus> bus(new PrivateSessionBus);
    bus->pid_ = pid;
    bus->address_ = address;
    return bus;
  }
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
  ~PrivateSessionBus() {
    // kill with a pid of 0 would signal the test's whole process group.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& address() const { return address_; }

 private:
  PrivateSessionBus() = default;
  pid_t pid_ = 0;
  std::string address_;
};

// Owns org.freedesktop.Notifications on the bus and answers Notify from a thread of its own.
class FakeNotificationService {
 public:
  struct Shown {
    std::string app_name, summary, body;
  };

  // A failure at any step is not reported here; the worker then does not start and running()
  // returns false.
  explicit FakeNotificationService(const std::string& address) {
    dbus_threads_init_default();
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared with other libdbus users in this process, so the
    // destructor may close it. Opened by address, it has to be registered with the bus by hand.
    connection_ = dbus_connection_open_private(address.c_str(), &err);
    if (connection_ && dbus_bus_register(connection_, &err) &&
        dbus_bus_request_name(connection_, "org.freedesktop.Notifications",
                              DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &err) == DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER)
      worker_ = std::thread([this] { Run(); });
    dbus_error_free(&err);
  }
  ~FakeNotificationService() {
    // The worker uses the connection until it returns, so it is stopped and joined before the
    // close. libdbus wants a private connection closed before its last reference is dropped.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    if (connection_) {
      dbus_connection_close(connection_);
      dbus_connection_unref(connection_);
    }
  }
  bool running() const { return worker_.joinable(); }
  void set_refuse(bool refuse) { refuse_ = refuse; }
  // Takes the calls and never answers them.
  void set_silent(bool silent) { silent_ = silent; }
  // Returns a copy made under the lock, as the worker may be adding to the list.
  std::vector<Shown> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  int calls() const { return calls_; }

 private:
  void Run() {
    while (!stop_) {
      // Waits 10 ms at most for traffic, so stop_ is noticed soon even on a quiet bus.
      dbus_connection_read_write(connection_, 10);
      while (DBusMessage* msg = dbus_connection_pop_message(connection_)) {
        // Other messages, such as the bus's own NameAcquired signal, are dropped unanswered.
        if (dbus_message_is_method_call(msg, "org.freedesktop.Notifications", "Notify"))
          Answer(msg);
        dbus_message_unref(msg);
      }
    }
  }
  void Answer(DBusMessage* msg) {
    // Counted before anything else, so refused and unanswered calls are in calls() though not in
    // shown().
    ++calls_;
    if (silent_) return;
    DBusMessage* reply = nullptr;
    if (refuse_) {
      reply = dbus_message_new_error(msg, "org.freedesktop.DBus.Error.Failed", "refused by test");
    } else {
      const char *app = "", *icon = "", *summary = "", *body = "";
      dbus_uint32_t replaces = 0;
      // Reads just the leading arguments up to the body. The strings belong to msg, so they are
      // copied into shown_ before Run releases it.
      dbus_message_get_args(msg, nullptr, DBUS_TYPE_STRING, &app, DBUS_TYPE_UINT32, &replaces,
                            DBUS_TYPE_STRING, &icon, DBUS_TYPE_STRING, &summary, DBUS_TYPE_STRING,
                            &body, DBUS_TYPE_INVALID);
      {
        std::lock_guard lock(mutex_);
        shown_.push_back({app, summary, body});
      }
      reply = dbus_message_new_method_return(msg);
      // The count is at least 1 by now, which suits Notify, whose reply has to be an id above
      // zero.
      dbus_uint32_t id = dbus_uint32_t(calls_.load());
      dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
    }
    dbus_connection_send(connection_, reply, nullptr);
    dbus_connection_flush(connection_);
    dbus_message_unref(reply);
  }

  DBusConnection* connection_ = nullptr;
  std::thread worker_;
  // The test's thread sets these flags while the worker reads them, hence the atomics; the list of
  // shown ones needs the mutex.
  std::atomic<bool> stop_{false};
  std::atomic<bool> refuse_{false};
  std::atomic<bool> silent_{false};
  std::atomic<int> calls_{0};
  std::mutex mutex_;
  std::vector<Shown> shown_;
};

}  // namespace test
