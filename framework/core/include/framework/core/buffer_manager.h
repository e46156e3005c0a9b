// A scratch store of values of any type under text keys, kept until the engine shuts down.
#pragma once

#include <any>
#include <string>
#include <string_view>

namespace Tesk {

class BufferManager {
 public:
  static void SetVar(std::string_view key, std::any value);
  // The stored value when there is one of type T, otherwise `defVar`.
  template <class T>
  static T GetVar(std::string_view key, T defVar = T{}) {
    const std::any* value = Find(key);
    const T* typed = value ? std::any_cast<T>(value) : nullptr;
    return typed ? *typed : defVar;
  }
  static void RemoveVar(std::string_view key);

 private:
  static const std::any* Find(std::string_view key);
};

}  // namespace Tesk
