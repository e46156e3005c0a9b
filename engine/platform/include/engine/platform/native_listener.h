// A native interface implemented here (a listener a plugin calls back): the device calls
// its methods by name, from whatever thread it likes. Callbacks are delivered on the next
// frame on the main thread, or, for a listener made with Delivery::OnCallingThread, at once
// on the device's thread (only for handlers that do nothing but store atomics).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng::NativeBridge {

// An argument of a callback, or a call's result: a `long` or a `String`.
using Value = std::variant<int64_t, std::string>;

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  enum class Delivery { NextFrame, OnCallingThread };
  using Callback = std::function<void(std::span<const Value> args)>;

  // `interface_name` is the native interface it implements ("com.example.Listener").
  static std::shared_ptr<Listener> Create(std::string interface_name,
                                          Delivery delivery = Delivery::NextFrame);

  // Handles the method `method`; set up before the listener is handed to a call.
  Listener& On(std::string method, Callback callback);

  // Called by a backend, from any thread. A method with no handler is logged and dropped.
  void Invoke(std::string_view method, std::vector<Value> args);

  const std::string& interfaceName() const { return interface_; }
  Delivery delivery() const { return delivery_; }

  // The queued callbacks of every listener, in the order they arrived (the bridge calls
  // it at the start of each frame).
  static void DeliverQueued();

 private:
  Listener(std::string interface_name, Delivery delivery)
      : interface_(std::move(interface_name)), delivery_(delivery) {}
  void Run(std::string_view method, std::span<const Value> args) const;

  struct Handler {
    std::string method;
    Callback callback;
  };
  std::string interface_;
  Delivery delivery_;
  std::vector<Handler> handlers_;
};

}  // namespace eng::NativeBridge
