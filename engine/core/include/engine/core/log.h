// The engine's log: levels, listeners, the console and a log file per run.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Info, Warning, Error, Exception };

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
// A caught exception: the tag says where it was caught.
void Exception(std::string_view tag, const std::exception& e);
// The exception currently being handled (call inside a catch block).
void CurrentException(std::string_view tag);
void Write(Level level, std::string_view message);

// Listeners see every line; they are called on the thread that logs.
using Listener = std::function<void(Level, std::string_view)>;
int AddListener(Listener listener);
void RemoveListener(int id);

// Console output on or off (tests silence it).
void SetConsole(bool enabled);

// Starts writing the log to a new file <prefix>-<date>-<time>.log in `folder`, keeping the
// newest `keep` log files there.
bool OpenFile(const std::string& folder, std::string_view prefix, int keep = 5);
void CloseFile();
std::string FilePath();

std::string_view LevelName(Level level);

}  // namespace eng::log
