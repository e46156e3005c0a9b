// Names of enumeration values, for parsing and printing them: each enumeration that needs
// them defines EnumNames<E> next to itself, listing its declared values in order.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>

namespace Tesk {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// Defined as: template <> struct EnumNames<E> {
//   static constexpr EnumEntry<E> entries[] = {{E::A, "A"}, {E::B, "B"}}; };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
  EnumNames<E>::entries;
};

// The declared name of `value`, or its number when no name is declared for it.
template <NamedEnum E>
std::string EnumName(E value) {
  for (const auto& entry : EnumNames<E>::entries)
    if (entry.value == value) return std::string(entry.name);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace Tesk
