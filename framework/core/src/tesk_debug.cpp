/*
 * Prefixes log lines with a tag for their channel and decides whether the channel's plain messages
 * are shown. An explicit mode set for a channel wins; otherwise the answer comes from the settings
 * source, a fixed value or the build type. Log asks IsEnabled first, while Info, Warning, Error
 * and Exception write regardless.
 */
#include "framework/core/tesk_debug.h"

#include <array>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace Tesk::Utility {
namespace {

// Stands in as the settings source until one is installed, so logging works before the settings
// are loaded.
DebugSettingsFlags CreationFlags() { return {}; }

struct State {
  std::array<DebugMode, 8> modes{};  // by channel number
  DebugSettingsSource settings = &CreationFlags;
};

State& S() { return eng::ProcessState::Get<State>(); }

// Null for a channel number outside the array. The cast to size_t makes a negative number huge, so
// the one comparison covers both ends.
DebugMode* ModeOf(TeskDebug type) {
  auto n = static_cast<size_t>(type);
  auto& modes = S().modes;
  return n < modes.size() ? &modes[n] : nullptr;
}

// Asked when no mode is set, and evaluated on each call, so a change in the settings takes effect
// at the next message.
bool DefaultEnabled(TeskDebug type) {
  switch (type) {
    case TeskDebug::Audio:
      return S().settings().audio_controller_debug;
    case TeskDebug::SceneLoader:
      return S().settings().scene_loader_debug;
    case TeskDebug::Analytics:
      return false;  // an editor preference; we never run in the editor
    default:
      return eng::Application::isDevelopmentBuild();
  }
}

}  // namespace

std::string TeskDebugExtensions::GetTag(TeskDebug type) {
  return "Tesk " + EnumName(type) + " \u25BA ";
}

bool TeskDebugExtensions::IsEnabled(TeskDebug type) {
  switch (GetMode(type)) {
    case DebugMode::On:
      return true;
    case DebugMode::Off:
      return false;
    default:
      return DefaultEnabled(type);
  }
}

DebugMode TeskDebugExtensions::GetMode(TeskDebug type) {
  DebugMode* mode = ModeOf(type);
  // A channel without a slot reads as Default, so it still gets an answer from DefaultEnabled.
  return mode ? *mode : DebugMode::Default;
}

void TeskDebugExtensions::SetEnabled(TeskDebug type, bool debugLogMode) {
  // For a channel without a slot the request is dropped silently.
  if (DebugMode* mode = ModeOf(type)) *mode = debugLogMode ? DebugMode::On : DebugMode::Off;
}

void TeskDebugExtensions::SetAllModes(DebugMode mode) { S().modes.fill(mode); }

void TeskDebugExtensions::SetSettingsSource(DebugSettingsSource source) {
  // Null brings back the initial source, so the pointer can be called without a test.
  S().settings = source ? source : &CreationFlags;
}

void TeskDebugExtensions::Log(TeskDebug type, std::string_view message) {
  if (IsEnabled(type)) Info(type, {}, message);
}

void TeskDebugExtensions::Info(TeskDebug type, std::string_view class_name,
                               std::string_view message) {
  std::string line = GetTag(type);
  line.append(class_name).append(message);
  eng::log::Info(line);
}

void TeskDebugExtensions::Warning(TeskDebug type, std::string_view message) {
  eng::log::Warning(GetTag(type).append(message));
}

void TeskDebugExtensions::Error(TeskDebug type, std::string_view message) {
  eng::log::Error(GetTag(type).append(message));
}

void TeskDebugExtensions::Exception(TeskDebug type, std::string_view message,
                                    std::exception_ptr e) {
  CatchedException::Log(GetTag(type).append(message), std::move(e));
}

}  // namespace Tesk::Utility
