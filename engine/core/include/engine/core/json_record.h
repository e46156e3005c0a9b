// Plain records and dictionaries to and from JSON text, with failures as error texts.
//
// A record type takes part through nlohmann-json's from_json / to_json (for example
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE); dictionaries (std::map<std::string, T>) and
// nlohmann::json itself work as they are.
#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/read_result.h"

namespace eng {

// Parses `text` and converts it to T. A document that does not parse, or that from_json
// refuses (a missing member, a wrong type), gives an error and no record.
template <class T>
ReadResult<T> ReadJson(std::string_view text) {
  try {
    return ReadResult<T>::Ok(nlohmann::json::parse(text).get<T>());
  } catch (const std::exception& e) {
    return ReadResult<T>::Fail(std::string("JSON: ") + e.what());
  }
}

// The JSON text of `record`; `indent` < 0 writes one line. Text that is not valid UTF-8 is
// written with replacement characters rather than failing.
template <class T>
std::string WriteJson(const T& record, int indent = -1) {
  return nlohmann::json(record).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace eng
