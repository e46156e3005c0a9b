/*
 * Forwards notification requests to static methods of the Android plugin through one helper, Call,
 * which puts the activity first and logs a failure. That failure also clears valid_class, and from
 * then on Call returns a default result without reaching the plugin.
 */
#include "notification_android.h"

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace Tesk {

namespace nb = eng::NativeBridge;

nb::Result AndroidNotification::Call(std::string_view method, std::span<const nb::Arg> further) {
  if (!valid_class) return {};
  std::vector<nb::Arg> args;
  args.reserve(further.size() + 1);
  args.push_back(nb::Arg::Activity());
  // CancelById(7) thus reaches the plugin as cancelNotificationById(activity, 7).
  args.insert(args.end(), further.begin(), further.end());
  nb::Result r = nb::Call(native_android_class_name, method, args);
  if (!r.ok) {
    eng::log::Error("NativeNotifications: Exeption in method " + std::string(method) + " with " +
                    std::to_string(further.size()) + " args\n" + r.error);
    valid_class = false;
  }
  return r;
}

void AndroidNotification::CancelById(int id) {
  const nb::Arg args[] = {id};
  Call("cancelNotificationById", args);
}

void AndroidNotification::CancelAllNotifications() { Call("cancelAllNotification"); }

void AndroidNotification::RestorePausedNotifications() { Call("restoreNotifications"); }

std::string AndroidNotification::GetLaunchIntent() { return Call("getLastIntentContent").text(); }

std::string AndroidNotification::GetAllNotifications() {
  return Call("getAllSavedNotificationsString").text();
}

void AndroidNotification::CancelObsoleteNotifications() { Call("cancelObsoleteNotifications"); }

bool AndroidNotification::InitNotification(const NativeNotifications::Builder& builder) {
  if (eng::Prefs::GetInt(obsolete_notifications_key) != 1) {
    // A failed clearing skips the init call too, and since the key is not stored, a later run
    // tries the clearing again.
    if (!Call("cancelObsoleteNotifications").ok) return false;
    eng::Prefs::SetInt(obsolete_notifications_key, 1);
    eng::Prefs::Save();
  }
  // The argument is made from a view of this text, so it stays in a local that outlives the call.
  const std::string json = builder.ToJsonText();
  const nb::Arg args[] = {std::string_view(json)};
  return Call("initNotification", args).ok;
}

}  // namespace Tesk
