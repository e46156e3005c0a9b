/*
 * Checks analytics events and hands them to the registered handlers, and turns changes of the
 * active scene into screen events. The Log overloads and LogEvent all build a field list and end
 * in the Log that takes one, which validates names, writes the debug log and, on mobile platforms
 * only, calls the handlers. Adding a handler or logging an event also subscribes to scene changes,
 * once per process. Handler lists and the game mode live in one process-wide state.
 */
#include "framework/services/analytics_manager.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "engine/core/application.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "framework/core/atomic_handler_list.h"
#include "framework/core/tesk_debug.h"

namespace Tesk {
namespace {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

struct State {
  AtomicHandlerList<AnalyticsManager::EventHandler> on_log_event;
  AtomicHandlerList<AnalyticsManager::ScreenViewHandler> on_screen_view_log;
  // When above 0, this is appended to the scene name in screen views.
  int32_t game_mode = 0;
  // Subscribed to the engine's scene signal, whose callbacks go with the same shutdown.
  std::atomic<bool> listening{false};
};

State& S() { return eng::ProcessState::Get<State>(); }

size_t Characters(std::string_view utf8) {
  size_t n = 0;
  // Continuation bytes, 10xxxxxx in UTF-8, are skipped so that a multi-byte character counts once
  // against the name limit.
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

bool RefusedName(std::string_view name) {
  return name.find_first_of(" :.") != std::string_view::npos;
}

std::string_view Trim(std::string_view s) {
  const char* blanks = " \t\r\n\v\f";
  size_t first = s.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

// Digits with at most one '.' become a number when they read as one; the rest stays text.
AnalyticsValue Typed(std::string_view text) {
  // "12" becomes the integer 12 and "1.5" a float, while "-5" and "1.2.3" stay text because of the
  // sign and the second dot.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos ||
      std::count(text.begin(), text.end(), '.') > 1)
    return std::string(text);
  const char* end = text.data() + text.size();
  if (text.find('.') != std::string_view::npos) {
    float f = 0;
    auto [p, error] = std::from_chars(text.data(), end, f);
    if (error == std::errc() && p == end) return f;
  } else {
    int32_t i = 0;
    auto [p, error] = std::from_chars(text.data(), end, i);
    // Failing the range check falls through to text, so "3000000000", too large for int32_t, keeps
    // its digits.
    if (error == std::errc() && p == end) return i;
  }
  return std::string(text);
}

// Splits at `separator`, leaving out empty pieces.
std::vector<std::string_view> Pieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  // An end at text.size() makes the next start one larger, which ends the loop. With ',' as
  // separator, "a,,b" gives "a" and "b"; the pieces are views into text, which must outlive them.
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

void Set(AnalyticsFields& fields, std::string_view name, AnalyticsValue value) {
  // A repeated name overwrites the earlier value but keeps its place, so names stay unique in the
  // list.
  for (auto& [key, existing] : fields)
    if (key == name) {
      existing = std::move(value);
      return;
    }
  fields.emplace_back(std::string(name), std::move(value));
}

}  // namespace

void AnalyticsManager::ListenToScreens() {
  State& s = S();
  // The atomic exchange lets only the first caller through, even with several threads, so one
  // scene change is not reported twice.
  if (s.listening.exchange(true)) return;
  eng::SceneManager::activeSceneChanged.Add(&OnActiveSceneChanged);
}

void AnalyticsManager::Log(std::string_view event_name, const AnalyticsFields& fields) {
  ListenToScreens();
  if (event_name.empty() || Characters(event_name) > event_name_limit) {
    TeskDebugExtensions::Error(TeskDebug::Analytics,
                               "Invalid parameter name: Param names can be 1.." +
                                   std::to_string(event_name_limit) + " characters long!");
    return;
  }
  // Logged before the character check and the platform check, so refused events and those on
  // desktop show up here too.
  if (TeskDebugExtensions::IsEnabled(TeskDebug::Analytics))
    TeskDebugExtensions::Log(TeskDebug::Analytics,
                             std::string(event_name) + " " + ConvertFieldsToString(fields));
  // The services refuse such names; checked on every platform so none is sent.
  auto refuse = [](std::string_view name) {
    TeskDebugExtensions::Error(
        TeskDebug::Analytics,
        "Invalid parameter name: Param names may only contain alphanumeric characters and "
        "underscores '_', and must start with an alphabetic character.\nName: " +
            std::string(name));
  };
  if (RefusedName(event_name)) return refuse(event_name);
  // One bad field name drops the whole event, not just that field.
  for (const auto& [name, value] : fields)
    if (RefusedName(name)) return refuse(name);

  if (!eng::Application::isMobilePlatform()) return;

  // The loop walks a snapshot, not the live list, and a null one means there is nobody to call.
  auto handlers = S().on_log_event.Snapshot();
  if (!handlers) return;
  const std::string name(event_name);
  for (const EventHandler& handler : *handlers) {
    // Caught per handler, so a sink that throws does not keep the event from the next one.
    try {
      handler(name, fields);
    } catch (...) {
      TeskDebugExtensions::Exception(TeskDebug::Analytics, "Log Event");
    }
  }
}

void AnalyticsManager::Log(std::string_view event_name, AnalyticsValue value) {
  // An empty value sends the event without fields, whereas the overload with a field name keeps
  // the field even when its value is empty.
  if (IsEmpty(value)) return Log(event_name, AnalyticsFields{});
  Log(event_name, AnalyticsFields{{std::string(default_field_name), std::move(value)}});
}

void AnalyticsManager::Log(std::string_view event_name, std::string_view field_name,
                           AnalyticsValue value) {
  Log(event_name, AnalyticsFields{{std::string(field_name), std::move(value)}});
}

void AnalyticsManager::LogEvent(std::string_view event, std::string_view message) {
  Log(event, message.empty() ? AnalyticsFields{} : ConvertStringToFieldss(message));
}

AnalyticsFields AnalyticsManager::ConvertStringToFieldss(std::string_view message) {
  AnalyticsFields fields;
  auto pieces = Pieces(message, field_separator);
  fields.reserve(pieces.size());
  for (std::string_view piece : pieces) {
    // A piece with a single part is stored whole, as untyped text, under the default name.
    // Otherwise the first part is the name and the second the trimmed, typed value; a piece made
    // only of value separators has no parts and is ignored.
    auto parts = Pieces(piece, value_separator);
    if (parts.size() == 1)
      Set(fields, default_field_name, std::string(piece));
    else if (parts.size() > 1)
      Set(fields, parts[0], Typed(Trim(parts[1])));
  }
  return fields;
}

std::string AnalyticsManager::ConvertFieldsToString(const AnalyticsFields& fields) {
  std::string text;
  for (const auto& [name, value] : fields) {
    if (!text.empty()) text += field_separator;
    text.append(name).append(1, value_separator).append(AnalyticsValueText(value));
  }
  return text;
}

void AnalyticsManager::AddOnLogEvent(const EventHandler& handler) {
  ListenToScreens();
  S().on_log_event.Add(handler);
}
void AnalyticsManager::RemoveOnLogEvent(const EventHandler& handler) {
  S().on_log_event.Remove(handler);
}
void AnalyticsManager::AddOnScreenViewLog(const ScreenViewHandler& handler) {
  ListenToScreens();
  S().on_screen_view_log.Add(handler);
}
void AnalyticsManager::RemoveOnScreenViewLog(const ScreenViewHandler& handler) {
  S().on_screen_view_log.Remove(handler);
}
size_t AnalyticsManager::logEventHandlerCount() { return S().on_log_event.size(); }

int32_t AnalyticsManager::game_mode() { return S().game_mode; }
void AnalyticsManager::set_game_mode(int32_t mode) { S().game_mode = mode; }

void AnalyticsManager::OnActiveSceneChanged(eng::Scene*, eng::Scene* next) {
  std::string name = next ? next->name() : std::string();
  if (name == "None") return;
  const int32_t mode = S().game_mode;
  // Scene "Level" in mode 2 is reported as "Level_2".
  if (mode > 0) name.append("_").append(std::to_string(mode));
  // These handlers run on every platform, unlike the event handlers, and also receive an empty
  // name when there is no next scene and no mode.
  if (auto handlers = S().on_screen_view_log.Snapshot()) {
    for (const ScreenViewHandler& handler : *handlers) {
      try {
        handler(name, next);
      } catch (...) {
        TeskDebugExtensions::Exception(TeskDebug::Analytics, "OnScreenViewLog");
      }
    }
  }
  // The name travels in the default field, which is where both sinks look for the screen name.
  if (!name.empty()) Log(EnumName(AnalyticsEvents::LogScreen), name);
}

}  // namespace Tesk
