// Comparable callbacks: a free function, a method bound to an object, or any callable.
// Two delegates are equal when they call the same method on the same target (or are
// copies of one callable), which is what "subscribe once" and "remove" compare.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>

namespace Tesk {

template <class Sig>
class Delegate;

template <class R, class... A>
class Delegate<R(A...)> {
 public:
  Delegate() = default;
  Delegate(std::nullptr_t) {}

  Delegate(R (*fn)(A...)) : fn_(fn) {
    if (!fn) return;
    SetKey(&fn, sizeof fn);
    type_ = &typeid(fn);
  }

  // Any other callable (a lambda): equal only to copies of this delegate.
  template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_convertible_v<F, R (*)(A...)> && std::is_invocable_r_v<R, F&, A...>)
  Delegate(F f) : fn_(std::move(f)) {
    uint64_t id = NextId();
    SetKey(&id, sizeof id);
    type_ = &typeid(Delegate);
  }

  // A lambda without captures can still be made unique rather than compared by address.
  template <class F>
    requires(std::is_convertible_v<F, R (*)(A...)> && !std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_pointer_v<std::decay_t<F>>)
  Delegate(F f) : Delegate(static_cast<R (*)(A...)>(f)) {}

  template <class C>
  static Delegate Bind(C* target, R (C::*method)(A...)) {
    Delegate d;
    d.fn_ = [target, method](A... a) -> R { return (target->*method)(std::forward<A>(a)...); };
    d.target_ = target;
    d.SetKey(&method, sizeof method);
    d.type_ = &typeid(method);
    return d;
  }
  template <class C>
  static Delegate Bind(const C* target, R (C::*method)(A...) const) {
    Delegate d;
    d.fn_ = [target, method](A... a) -> R { return (target->*method)(std::forward<A>(a)...); };
    d.target_ = target;
    d.SetKey(&method, sizeof method);
    d.type_ = &typeid(method);
    return d;
  }

  R operator()(A... a) const { return fn_(std::forward<A>(a)...); }
  explicit operator bool() const { return bool(fn_); }
  const void* target() const { return target_; }

  bool operator==(const Delegate& o) const {
    if (!fn_ || !o.fn_) return !fn_ && !o.fn_;
    return target_ == o.target_ && key_size_ == o.key_size_ && type_ && o.type_ &&
           *type_ == *o.type_ && std::memcmp(key_.data(), o.key_.data(), key_size_) == 0;
  }

 private:
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  void SetKey(const void* bytes, size_t n) {
    key_size_ = n < key_.size() ? n : key_.size();
    std::memcpy(key_.data(), bytes, key_size_);
  }

  std::function<R(A...)> fn_;
  const void* target_ = nullptr;
  const std::type_info* type_ = nullptr;
  std::array<unsigned char, 16> key_{};
  size_t key_size_ = 0;
};

using Action = Delegate<void()>;

}  // namespace Tesk
