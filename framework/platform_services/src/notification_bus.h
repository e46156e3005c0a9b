// Posts notifications to the desktop's notification service (org.freedesktop.Notifications,
// Notify) on the session bus, from a thread of its own so that no frame waits for the bus.
// The bus is the one DBUS_SESSION_BUS_ADDRESS names; without it nothing is started in its
// place.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tesk {

class NotificationBus {
 public:
  struct Post {
    int32_t id = 0;
    int64_t due = 0;  // the entry's target time, so an outcome finds the entry it was for
    std::string app_name;
    std::string title;
    std::string message;
    std::string address;  // of the bus, filled in by Send
  };
  struct Outcome {
    int32_t id = 0;
    int64_t due = 0;
    bool ok = false;
    std::string error;  // why the service did not take it
  };
  // How long one call waits for the service's answer.
  static constexpr int answer_timeout_ms = 5000;

  // How long shutting down waits for a call in progress before leaving the thread to end on
  // its own; a post without an answer stays in the schedule for the next start.
  static constexpr int shutdown_wait_ms = 300;

  NotificationBus();
  ~NotificationBus();
  NotificationBus(const NotificationBus&) = delete;
  NotificationBus& operator=(const NotificationBus&) = delete;

  void Send(Post post);
  // Moves the outcomes that arrived since the last call into `out`; false, without locking,
  // when there are none.
  bool TakeOutcomes(std::vector<Outcome>& out);
  bool busy() const { return shared_->pending.load() > 0; }

 private:
  // Shared with the thread, which may outlive this object when the bus does not answer.
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Post> posts;
    std::vector<Outcome> outcomes;
    std::atomic<int> pending{0};  // posts sent and not yet answered
    std::atomic<bool> has_outcomes{false};
    bool stop = false;
    bool ended = false;
  };
  static void Run(std::shared_ptr<Shared> shared);

  std::shared_ptr<Shared> shared_;
  std::thread worker_;
};

}  // namespace Tesk
