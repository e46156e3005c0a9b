// Calls into the device's native classes by name: static methods with 64-bit integer
// arguments. On desktop there are none, so every class is reported missing; a backend
// can stand in for a device (tests, a future Android build).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace eng::NativeBridge {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool isAndroid() const = 0;
  virtual bool HasClass(std::string_view class_name) = 0;
  // False when the class or method cannot be reached.
  virtual bool CallStatic(std::string_view class_name, std::string_view method,
                          std::span<const int64_t> args) = 0;
};

// Null returns to the desktop behaviour.
void SetBackend(Backend* backend);

bool isAndroid();
bool HasClass(std::string_view class_name);
bool CallStatic(std::string_view class_name, std::string_view method,
                std::span<const int64_t> args = {});

}  // namespace eng::NativeBridge
