// The fields of the framework settings record by their names in the settings file, each
// with a strict reader: a value of the wrong shape is refused with the reason, never bent.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/tesk_settings_data.h"

namespace Tesk::SettingsFields {

struct Field {
  std::string_view name;
  // A value given on the command line is taken as it stands (a text, a name) rather than
  // read as JSON.
  bool takes_text;
  // Stores `value` into the field; false, with the reason in `why`, when it does not fit.
  bool (*read)(const nlohmann::json& value, TeskSettingsData& into, std::string& why);
};

// Every field, in record order.
std::span<const Field> All();
const Field* Find(std::string_view name);

}  // namespace Tesk::SettingsFields
