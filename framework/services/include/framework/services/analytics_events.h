// The analytics events the framework names; an event is sent under its name.
#pragma once

#include <cstdint>

#include "framework/core/enum_names.h"

namespace Tesk {

// The numbers are written out and leave gaps at 5, 6, 8 and 9, so a new entry does not shift the
// others.
enum class AnalyticsEvents : int32_t {
  StartApplication = 0,
  CloseApplication = 1,
  LogScreen = 2,
  Promo = 3,
  VersionApplication = 4,
  Custom = 7,
  LevelComplete = 10,
  DownloadFromServer = 11,
  Notification = 12,
};

}  // namespace Tesk

template <>
struct Tesk::EnumNames<Tesk::AnalyticsEvents> {
  using T = Tesk::AnalyticsEvents;
  // AnalyticsManager sends these texts as event names, so changing one renames the event, and a
  // new one must keep to the facade's limits on length and characters.
  static constexpr EnumEntry<T> entries[] = {
      {T::StartApplication, "StartApplication"},
      {T::CloseApplication, "CloseApplication"},
      {T::LogScreen, "LogScreen"},
      {T::Promo, "Promo"},
      {T::VersionApplication, "VersionApplication"},
      {T::Custom, "Custom"},
      {T::LevelComplete, "LevelComplete"},
      {T::DownloadFromServer, "DownloadFromServer"},
      {T::Notification, "Notification"},
  };
};
