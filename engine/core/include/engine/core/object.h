// Objects with names and handles that test as absent once the object is destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct ObjectId {
  uint32_t index = 0;  // 0 is never used: the null id
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  const std::string& name() const { return name_; }
  void set_name(std::string_view name) { name_ = name; }

  // The live object behind an id, or null once it was destroyed.
  static Object* Resolve(ObjectId id);
  static size_t LiveCount();

 private:
  ObjectId id_;
  std::string name_;
};

// A weak reference to an object; tests false once the object is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) : id_(object ? object->id() : ObjectId{}) {}
  template <class U>
  Handle(const Handle<U>& other) requires std::is_convertible_v<U*, T*> : id_(other.id()) {}

  T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  bool operator==(const Handle& o) const { return id_ == o.id_; }
  bool operator==(const T* o) const { return get() == o; }
  void reset() { id_ = {}; }

 private:
  ObjectId id_;
};

}  // namespace eng
