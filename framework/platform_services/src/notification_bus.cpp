/*
 * Sends desktop notifications over D-Bus from one worker thread, so a slow service does not hold
 * up the sender. Send queues a post and starts the worker on first use; Run takes the posts in
 * order, passes each to its Connection and stores an outcome, which TakeOutcomes collects. The
 * queue, outcomes and flags sit in a Shared block that both the object and the worker own, so a
 * worker left running at shutdown still has valid memory.
 */
#include "notification_bus.h"

#include <dbus/dbus.h>

#include <chrono>
#include <cstdlib>
#include <utility>

namespace Tesk {
namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";

// One private connection of the worker, reopened after a failure.
class Connection {
 public:
  ~Connection() { Drop(); }

  // Empty when the notification was taken, else why not.
  std::string Notify(const NotificationBus::Post& post) {
    // libdbus requires string arguments to be valid UTF-8, so bad text is refused before a
    // connection is opened.
    for (const std::string* text : {&post.app_name, &post.title, &post.message})
      if (!dbus_validate_utf8(text->c_str(), nullptr)) return "a text that is not UTF-8";
    if (std::string error = Open(post.address); !error.empty()) return error;
    // The interface has the same name as the service, so kService is passed for both.
    DBusMessage* msg = dbus_message_new_method_call(kService, kPath, kService, "Notify");
    if (!msg) return "out of memory";
    const char* app = post.app_name.c_str();
    const char* icon = "";
    const char* summary = post.title.c_str();
    const char* body = post.message.c_str();
    dbus_uint32_t replaces = 0;
    dbus_int32_t expire = -1;  // the service's own default
    DBusMessageIter it, sub;
    dbus_message_iter_init_append(msg, &it);
    // The appends must follow the order Notify expects: application, replaced id, icon, summary,
    // body, actions, hints, timeout. A replaced id of 0 asks for a new notification. Each call
    // takes the address of the value, hence the named locals.
    bool built = dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &app) &&
                 dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &replaces) &&
                 dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &icon) &&
                 dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &summary) &&
                 dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &body);
    // The list of actions is empty but must still be present, as must the hints after it.
    built = built && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &sub) &&
            dbus_message_iter_close_container(&it, &sub);
    built = built && dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &sub) &&
            dbus_message_iter_close_container(&it, &sub);
    built = built && dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &expire);
    if (!built) {
      dbus_message_unref(msg);
      return "out of memory";
    }
    DBusError err;
    dbus_error_init(&err);
    // Blocks for up to answer_timeout_ms, so Run calls Notify with the mutex released.
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(
        connection_, msg, NotificationBus::answer_timeout_ms, &err);
    dbus_message_unref(msg);
    std::string error;
    if (!reply) {
      error = dbus_error_is_set(&err) ? std::string(err.name) + ": " + err.message : "no answer";
      dbus_error_free(&err);
      // An error reply ends here just as a timeout does; the next post then opens a new
      // connection.
      Drop();
      return error;
    }
    dbus_message_unref(reply);
    return {};
  }

 private:
  std::string Open(const std::string& address) {
    // Reused only while it is alive and the address is unchanged; otherwise it is replaced.
    if (connection_ && address == address_ && dbus_connection_get_is_connected(connection_))
      return {};
    Drop();
    // Only the named bus: libdbus would otherwise try to launch one.
    if (address.empty()) return "no session bus (DBUS_SESSION_BUS_ADDRESS is not set)";
    DBusError err;
    dbus_error_init(&err);
    address_ = address;
    connection_ = dbus_connection_open_private(address.c_str(), &err);
    // A private connection has to register with the bus before use. When that fails, err stays set
    // after the drop, so the block below reports the reason.
    if (connection_ && !dbus_bus_register(connection_, &err)) Drop();
    if (!connection_) {
      std::string error =
          dbus_error_is_set(&err) ? std::string(err.name) + ": " + err.message : "no connection";
      dbus_error_free(&err);
      return error;
    }
    // With this option on, libdbus would end the whole process when the bus goes away.
    dbus_connection_set_exit_on_disconnect(connection_, false);
    return {};
  }
  void Drop() {
    if (!connection_) return;
    // libdbus wants a private connection closed before its last reference is released.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
    connection_ = nullptr;
  }

  DBusConnection* connection_ = nullptr;
  std::string address_;  // of the open connection
};

}  // namespace

NotificationBus::NotificationBus() : shared_(std::make_shared<Shared>()) {}

NotificationBus::~NotificationBus() {
  if (!worker_.joinable()) return;
  std::unique_lock lock(shared_->mutex);
  shared_->stop = true;
  shared_->wake.notify_all();
  // The wait releases the mutex, which lets a worker returning from a call take it, see stop and
  // set ended. Posts still queued are not sent.
  const bool ended = shared_->wake.wait_for(lock, std::chrono::milliseconds(shutdown_wait_ms),
                                            [&] { return shared_->ended; });
  lock.unlock();
  if (ended)
    worker_.join();
  else
    worker_.detach();  // stuck in a call: it ends when the call times out, or with the process
}

void NotificationBus::Send(Post post) {
  {
    std::lock_guard lock(shared_->mutex);
    // Read here, on the main thread: the environment is not the worker's to read.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    post.address = address ? address : "";
    shared_->posts.push_back(std::move(post));
    ++shared_->pending;
    if (!worker_.joinable()) {
      // libdbus must be set up for threads before the worker first calls it.
      dbus_threads_init_default();
      worker_ = std::thread(&NotificationBus::Run, shared_);
    }
  }
  shared_->wake.notify_all();
}

bool NotificationBus::TakeOutcomes(std::vector<Outcome>& out) {
  // Read without the mutex, so a poll with nothing to collect takes no lock; an outcome stored
  // just after is found by the next poll.
  if (!shared_->has_outcomes.load()) return false;
  std::lock_guard lock(shared_->mutex);
  out.insert(out.end(), std::make_move_iterator(shared_->outcomes.begin()),
             std::make_move_iterator(shared_->outcomes.end()));
  shared_->outcomes.clear();
  shared_->has_outcomes = false;
  return true;
}

void NotificationBus::Run(std::shared_ptr<Shared> shared) {
  Connection connection;
  std::unique_lock lock(shared->mutex);
  while (true) {
    shared->wake.wait(lock, [&] { return shared->stop || !shared->posts.empty(); });
    // Tested before the queue is read, so stop takes precedence over waiting posts.
    if (shared->stop) break;
    Post post = std::move(shared->posts.front());
    shared->posts.pop_front();
    lock.unlock();
    std::string error = connection.Notify(post);
    lock.lock();
    // Braced values are evaluated left to right, so error.empty() is read before the text is moved
    // out; the order matters.
    shared->outcomes.push_back({post.id, post.due, error.empty(), std::move(error)});
    shared->has_outcomes = true;
    // Lowered only once the outcome is stored, so pending counts the post being sent as well as
    // those queued.
    --shared->pending;
  }
  shared->ended = true;
  shared->wake.notify_all();
}

}  // namespace Tesk
