// Logs the exception being handled as a caught exception with a tag (inside a catch block).
#pragma once

#include <string_view>

namespace Tesk {
void LogCaught(std::string_view tag);
}
