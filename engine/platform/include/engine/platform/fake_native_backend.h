// A device that tests script: a table of the native methods it has, each with what it
// returns or which listener callbacks it fires, and the calls made on it recorded in order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/native_bridge.h"

namespace eng::NativeBridge {

class FakeNativeBackend final : public Backend {
 public:
  // The class name of a method on the activity object, in the table and the record.
  static constexpr std::string_view activity = "activity";

  struct Callback {
    std::string method;
    std::vector<Value> args;
  };
  struct Entry {
    std::string class_name;  // `activity` for the activity object
    std::string method;
    bool ok = true;  // false: the native side throws `error`
    Value result;
    // Fired, in order, on the call's listener argument before the call returns.
    std::vector<Callback> callbacks;
    bool from_other_thread = false;  // the callbacks come from a thread of their own
    std::string error = "java.lang.RuntimeException";

    // A method that returns `result`.
    static Entry Returns(std::string class_name, std::string method, Value result = int64_t{0});
    // A method whose native side throws `error`.
    static Entry Throws(std::string class_name, std::string method,
                        std::string error = "java.lang.RuntimeException");
    // A method that fires `callbacks` on its listener argument.
    static Entry Fires(std::string class_name, std::string method, std::vector<Callback> callbacks,
                       bool from_other_thread = false);
  };

  explicit FakeNativeBackend(std::vector<Entry> table = {}, bool android = true)
      : table_(std::move(table)), android_(android) {}
  void Add(Entry entry) { table_.push_back(std::move(entry)); }

  // Fires `method` on the latest listener that implements `interface_name` handed to any
  // call; false when no such listener was handed over.
  bool Fire(std::string_view interface_name, std::string_view method, std::vector<Value> args = {},
            bool from_other_thread = false);

  // The calls made, each as `Class.method(args)`: integers in decimal, texts in quotes,
  // the activity as `activity`, a listener as its interface name.
  const std::vector<std::string>& calls() const { return calls_; }

  bool isAndroid() const override { return android_; }
  bool HasClass(std::string_view class_name) override;
  bool CallStatic(std::string_view class_name, std::string_view method,
                  std::span<const int64_t> args) override;
  Result Call(std::string_view class_name, std::string_view method,
              std::span<const Arg> args) override;
  Result CallOnActivity(std::string_view method, std::span<const Arg> args) override {
    return Call(activity, method, args);
  }

 private:
  const Entry* Find(std::string_view class_name, std::string_view method) const;
  static void FireAll(const std::shared_ptr<Listener>& listener,
                      const std::vector<Callback>& callbacks, bool from_other_thread);

  std::vector<Entry> table_;
  bool android_;
  std::vector<std::string> calls_;
  std::vector<std::shared_ptr<Listener>> listeners_;
};

}  // namespace eng::NativeBridge
