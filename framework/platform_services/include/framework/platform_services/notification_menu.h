// What local notifications add to the hidden information menu.
#pragma once

#include <string>

namespace eng {
class Transform;
}

namespace Tesk {

// The "Test Push" button in `row`: schedules notification 10020 ten seconds ahead and quits,
// so that it can be seen arriving.
void TestPushButton(eng::Transform* row);
// The test notification the button schedules; whether the platform took it.
bool ScheduleTestPush();
// Appends one line listing the scheduled notifications.
void ScheduledNotificationsLine(std::string& info);

}  // namespace Tesk
