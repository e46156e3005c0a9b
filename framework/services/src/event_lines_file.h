// Appends records as JSON lines to a file under "analytics/" in the data folder: how the
// desktop stand-ins of the analytics services show what they would have sent.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Tesk {

// The path of `file_name` under the data folder's "analytics/" folder.
std::string AnalyticsFilePath(std::string_view file_name);
// One line of `record`; a failure to write is logged.
void AppendEventLine(std::string_view file_name, const nlohmann::ordered_json& record);

}  // namespace Tesk
