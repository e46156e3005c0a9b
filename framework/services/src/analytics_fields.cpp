/*
 * Turns analytics values into text, tests them for emptiness and looks fields up by name for the
 * manager and the event sinks.
 */
#include "framework/services/analytics_fields.h"

#include <charconv>
#include <string_view>

namespace Tesk {
namespace {

template <class T>
std::string Shortest(T v) {
  char buffer[64];
  // Without a format argument, to_chars writes the shortest text that reads back as the same
  // number, so 0.1f gives "0.1".
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace

std::string AnalyticsValueText(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>)
          return {};
        else if constexpr (std::is_same_v<V, std::string>)
          return v;
        else
          return Shortest(v);
      },
      value);
}

bool IsEmpty(const AnalyticsValue& value) {
  // A number is not empty, even when it is 0.
  if (std::holds_alternative<std::monostate>(value)) return true;
  const auto* text = std::get_if<std::string>(&value);
  return text && text->empty();
}

const AnalyticsValue* FindField(const AnalyticsFields& fields, std::string_view name) {
  for (const auto& [key, value] : fields)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace Tesk
