// Reads skeleton files (our JSON format, see README.md in this folder). A file that is
// malformed in places loads as far as it can: each bad part is left out, or read with its
// default, with a warning naming it. Attachments load their sprites at once.
#pragma once

#include <memory>
#include <string_view>

#include "engine/skeleton/skeleton_data.h"

namespace eng {

// A file relative to the assets folder unless absolute. Never null: a file that cannot be
// read or parsed at all logs an error and gives an empty skeleton.
std::shared_ptr<const SkeletonData> LoadSkeletonData(std::string_view path);
// The same from JSON text; `name` stands for the skeleton in log lines and as its default name.
std::shared_ptr<const SkeletonData> ParseSkeletonData(std::string_view json_text,
                                                      std::string_view name);

}  // namespace eng
