// Calls into the device's native classes by name: static methods and methods of the
// activity object, with integer, text, activity and listener arguments, and a text or
// integer result. On desktop there is no backend, so every class is reported missing and
// every call fails; a backend can stand in for a device (tests, the Android build).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/native_listener.h"

namespace eng::NativeBridge {

// One argument of a call: the device sees integers as `long`, texts as `String`.
class Arg {
 public:
  enum class Kind { Integer, Text, Activity, Listener };

  Arg(int64_t value) : kind_(Kind::Integer), integer_(value) {}
  Arg(int value) : Arg(int64_t(value)) {}
  Arg(std::string_view text) : kind_(Kind::Text), text_(text) {}
  Arg(const char* text) : Arg(std::string_view(text)) {}
  Arg(std::shared_ptr<Listener> listener) : kind_(Kind::Listener), listener_(std::move(listener)) {}
  // The running activity, as native plugins take it for their first argument.
  static Arg Activity() { return Arg(Kind::Activity); }

  Kind kind() const { return kind_; }
  int64_t integer() const { return integer_; }
  const std::string& text() const { return text_; }
  const std::shared_ptr<Listener>& listener() const { return listener_; }

 private:
  explicit Arg(Kind kind) : kind_(kind) {}
  Kind kind_;
  int64_t integer_ = 0;
  std::string text_;
  std::shared_ptr<Listener> listener_;
};

// What a call gave back. `ok` is false when the class or method is missing or the native
// side threw; `error` then says why.
struct Result {
  bool ok = false;
  Value value;  // the integer or text the method returned; 0 for none
  std::string error;

  std::string text() const;  // the text result; empty for an integer or none
  int64_t integer() const;   // the integer result; 0 for a text
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool isAndroid() const = 0;
  virtual bool HasClass(std::string_view class_name) = 0;
  // False when the class or method cannot be reached.
  virtual bool CallStatic(std::string_view class_name, std::string_view method,
                          std::span<const int64_t> args) = 0;
  // A static method with any arguments. By default integer-only calls go to CallStatic and
  // every other call fails.
  virtual Result Call(std::string_view class_name, std::string_view method,
                      std::span<const Arg> args);
  // A method of the running activity object; by default it fails.
  virtual Result CallOnActivity(std::string_view method, std::span<const Arg> args);
};

// Null returns to the desktop behaviour.
void SetBackend(Backend* backend);
bool hasBackend();

bool isAndroid();
bool HasClass(std::string_view class_name);
bool CallStatic(std::string_view class_name, std::string_view method,
                std::span<const int64_t> args = {});
// Without a backend each fails with "no native platform", and the first such call of a
// run is logged.
Result Call(std::string_view class_name, std::string_view method, std::span<const Arg> args = {});
Result CallOnActivity(std::string_view method, std::span<const Arg> args = {});

}  // namespace eng::NativeBridge
