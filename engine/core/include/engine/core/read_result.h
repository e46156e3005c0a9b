// The outcome of reading a record from text: the whole record, or an error text and no record.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace eng {

template <class T>
struct ReadResult {
  std::optional<T> value;
  std::string error;  // empty exactly when `value` holds the record

  static ReadResult Ok(T record) { return {std::move(record), {}}; }
  static ReadResult Fail(std::string message) { return {std::nullopt, std::move(message)}; }
  explicit operator bool() const { return value.has_value(); }
};

}  // namespace eng
