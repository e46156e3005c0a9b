/*
 * Builds paths in the analytics folder and appends JSON records there, opening the file anew for
 * each record.
 */
#include "event_lines_file.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace Tesk {

std::string AnalyticsFilePath(std::string_view file_name) {
  return eng::Paths::persistentDataPath() + "/analytics/" + std::string(file_name);
}

void AppendEventLine(std::string_view file_name, const nlohmann::ordered_json& record) {
  const std::string path = AnalyticsFilePath(file_name);
  eng::Files::MakeFolders(eng::Paths::persistentDataPath() + "/analytics");
  std::ofstream out(path, std::ios::app);
  // An indent of -1 keeps the record on one line, and the replace handler substitutes invalid
  // UTF-8 where dump would otherwise throw.
  out << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  if (!out) eng::log::Warning("Analytics: cannot append to " + path);
}

}  // namespace Tesk
