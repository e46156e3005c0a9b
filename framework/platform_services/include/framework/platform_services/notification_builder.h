// A scene component that schedules one localized notification for the next day when its
// object starts: on Android, and on the desktop with its back end on. A repeating one is
// scheduled once per installation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "framework/core/language.h"
#include "framework/platform_services/notifications.h"

namespace Tesk {

class NotificationBuilder : public eng::Component {
 public:
  struct LocalizedNotify {
    Languages::Language lang = Languages::Language::English;  // the device language it is for
    std::string title;
    std::string message;
  };
  // Preference key prefix: + id, "1" once a repeating notification of that id was scheduled.
  static constexpr std::string_view build_key_prefix = "BuildNotify_";
  // Game seconds after the start before it is built.
  static constexpr float build_delay_seconds = 3;

  bool awakeBuild = true;
  NativeNotifications::Builder info;  // its targetTime: minutes after midnight
  std::vector<LocalizedNotify> localizedText;

  // The texts of two keys of the framework's text table, one entry per language that has
  // both; none when the table or a key is missing.
  static std::vector<LocalizedNotify> FromTextTable(std::string_view title_key,
                                                    std::string_view message_key);

  // Schedules `info` for tomorrow with the device language's text; true when the platform
  // took it. The key of a repeating one is stored only then.
  static bool Build(NativeNotifications::Builder info, const std::vector<LocalizedNotify>& texts);

 protected:
  void Start() override;
};

}  // namespace Tesk
