// Where the program keeps its files: the persistent data folder and the cache folder
// (XDG, one folder per product; --data-dir moves both), and small file helpers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/read_limits.h"

namespace eng::Paths {

// Uses $XDG_DATA_HOME/<product> and $XDG_CACHE_HOME/<product> (with the usual
// ~/.local/share and ~/.cache fallbacks), or <dir>/data and <dir>/cache when `data_dir`
// is given. Both folders are created.
void Init(std::string_view product, std::optional<std::string> data_dir = std::nullopt);
const std::string& persistentDataPath();
const std::string& temporaryCachePath();
// The read-only assets folder shipped with the program.
const std::string& assetsPath();
void SetAssetsPath(std::string_view path);

}  // namespace eng::Paths

namespace eng::Files {

bool Exists(const std::string& path);
// The whole file, when it can be read and holds at most `limit.bytes`. On failure `error`, when
// given, says why; without it, a file over the limit is logged as an error (other failures
// are the caller's to report).
std::optional<std::string> Read(const std::string& path, const ReadLimit& limit,
                                std::string* error = nullptr);
// Writes through a temporary file of its own and a rename, so a reader never sees half a
// file, also when two programs write the same path at once.
bool Write(const std::string& path, std::string_view data);
// Deletes the temporary files that writes of `path` cut short by a crash left beside it; only
// while no other program may be writing it.
void DeleteTemporaries(const std::string& path);
bool Delete(const std::string& path);
bool MakeFolders(const std::string& path);

}  // namespace eng::Files
