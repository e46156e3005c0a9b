/*
 * Plays a scripted device: a call is written down as text, looked up by class and method, and
 * answered from the matching table entry. The record is made before the lookup, so failed calls
 * appear in it too. Listeners handed to Call are kept, which lets Fire reach them long after the
 * call returned. All callbacks pass through FireAll to Listener::Invoke, where the listener's
 * delivery mode decides whether the handler runs at once or waits for a frame.
 */
#include "engine/platform/fake_native_backend.h"

#include <thread>

namespace eng::NativeBridge {

namespace {
std::string Describe(const Arg& a) {
  switch (a.kind()) {
    case Arg::Kind::Integer:
      return std::to_string(a.integer());
    case Arg::Kind::Text:
      return "\"" + a.text() + "\"";
    case Arg::Kind::Activity:
      return std::string(FakeNativeBackend::activity);
    case Arg::Kind::Listener:
      // A null listener is recorded but, in Call, neither stored nor fired.
      return a.listener() ? a.listener()->interfaceName() : "null";
  }
  return {};
}

std::string Record(std::string_view class_name, std::string_view method, std::string args) {
  return std::string(class_name) + "." + std::string(method) + "(" + args + ")";
}
}  // namespace

FakeNativeBackend::Entry FakeNativeBackend::Entry::Returns(std::string class_name,
                                                           std::string method, Value result) {
  Entry e;
  e.class_name = std::move(class_name);
  e.method = std::move(method);
  e.result = std::move(result);
  return e;
}

FakeNativeBackend::Entry FakeNativeBackend::Entry::Throws(std::string class_name,
                                                          std::string method, std::string error) {
  Entry e = Returns(std::move(class_name), std::move(method));
  e.ok = false;
  e.error = std::move(error);
  return e;
}

FakeNativeBackend::Entry FakeNativeBackend::Entry::Fires(std::string class_name, std::string method,
                                                         std::vector<Callback> callbacks,
                                                         bool from_other_thread) {
  Entry e = Returns(std::move(class_name), std::move(method));
  e.callbacks = std::move(callbacks);
  e.from_other_thread = from_other_thread;
  return e;
}

// The first match wins, so a later entry for the same class and method has no effect. The pointer
// leads into table_ and holds only until an entry is added.
const FakeNativeBackend::Entry* FakeNativeBackend::Find(std::string_view class_name,
                                                        std::string_view method) const {
  for (const Entry& e : table_)
    if (e.class_name == class_name && e.method == method) return &e;
  return nullptr;
}

// A class exists here when at least one entry names it, even an entry that throws.
bool FakeNativeBackend::HasClass(std::string_view class_name) {
  for (const Entry& e : table_)
    if (e.class_name == class_name) return true;
  return false;
}

bool FakeNativeBackend::CallStatic(std::string_view class_name, std::string_view method,
                                   std::span<const int64_t> args) {
  std::string text;
  for (int64_t a : args) text += (text.empty() ? "" : ", ") + std::to_string(a);
  calls_.push_back(Record(class_name, method, text));
  const Entry* e = Find(class_name, method);
  // Only success is reported: the entry's result, error and callbacks play no part on this path.
  return e && e->ok;
}

Result FakeNativeBackend::Call(std::string_view class_name, std::string_view method,
                               std::span<const Arg> args) {
  std::string text;
  std::shared_ptr<Listener> listener;
  for (const Arg& a : args) {
    text += (text.empty() ? "" : ", ") + Describe(a);
    if (a.kind() == Arg::Kind::Listener && a.listener()) {
      // With several listeners in one call, each is kept for Fire, but only the last receives the
      // entry's callbacks.
      listener = a.listener();
      listeners_.push_back(listener);
    }
  }
  calls_.push_back(Record(class_name, method, text));
  Result r;
  const Entry* e = Find(class_name, method);
  if (!e) {
    // If the table has only A.open, calling A.close gives "method not found: A.close()" and
    // calling B.open gives "class not found: B".
    r.error = HasClass(class_name) ? "method not found: " + Record(class_name, method, "")
                                   : "class not found: " + std::string(class_name);
    return r;
  }
  if (!e->ok) {
    r.error = e->error;
    return r;
  }
  if (listener) FireAll(listener, e->callbacks, e->from_other_thread);
  r.ok = true;
  r.value = e->result;
  return r;
}

bool FakeNativeBackend::Fire(std::string_view interface_name, std::string_view method,
                             std::vector<Value> args, bool from_other_thread) {
  // Searched from the back, so the newest listener with that interface name is the one fired.
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if ((*it)->interfaceName() != interface_name) continue;
    FireAll(*it, {Callback{std::string(method), std::move(args)}}, from_other_thread);
    return true;
  }
  return false;
}

void FakeNativeBackend::FireAll(const std::shared_ptr<Listener>& listener,
                                const std::vector<Callback>& callbacks, bool from_other_thread) {
  // Capturing by reference is sound because the thread is joined before this function returns.
  // Invoke gets a copy of the arguments, so an entry can be fired again by a later call.
  auto fire = [&listener, &callbacks] {
    for (const Callback& c : callbacks) listener->Invoke(c.method, c.args);
  };
  if (!from_other_thread) {
    fire();
    return;
  }
  // A device calls back from its own thread; joined here so a test stays repeatable.
  std::thread(fire).join();
}

}  // namespace eng::NativeBridge
