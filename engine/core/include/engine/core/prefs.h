// The key-value preference store: integers, floats and texts kept between runs.
// Values change in memory at once; Save() writes them to disk crash-safely.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng::Prefs {

// Opens the store in `folder` (made when missing) and loads it. A damaged file is set
// aside and the backup, or empty defaults, load instead, with a log line that says so.
void Open(const std::string& folder);
// Saves pending changes and forgets the store (shutdown and tests).
void Close();

void SetInt(std::string_view key, int value);
int GetInt(std::string_view key, int default_value = 0);
void SetFloat(std::string_view key, float value);
float GetFloat(std::string_view key, float default_value = 0);
void SetString(std::string_view key, std::string_view value);
std::string GetString(std::string_view key, std::string_view default_value = "");
bool HasKey(std::string_view key);
// Every key, in byte order of the names (the state dump lists the store with these).
std::vector<std::string> Keys();
enum class Kind { None, Int, Float, Text };
Kind KindOf(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
// Writes the store to disk when anything changed since the last save.
void Save();
// Changes not yet saved.
bool Dirty();

}  // namespace eng::Prefs
