// The named values of an analytics event, in the order they were given.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Tesk {

// A value: absent, a whole number, a number or a text.
using AnalyticsValue = std::variant<std::monostate, int32_t, int64_t, float, double, std::string>;
using AnalyticsFields = std::vector<std::pair<std::string, AnalyticsValue>>;

// The value as text: numbers in their shortest exact form, absent as empty text.
std::string AnalyticsValueText(const AnalyticsValue& value);
bool IsEmpty(const AnalyticsValue& value);
// The value of `name`, or null.
const AnalyticsValue* FindField(const AnalyticsFields& fields, std::string_view name);

}  // namespace Tesk
