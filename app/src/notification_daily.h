// The game's daily reminder: one localized notification each evening, scheduled once per
// installation where the platform shows notifications.
#pragma once

namespace eng {
class GameObject;
}

namespace app {

void AddDailyNotification(eng::GameObject& services);

}  // namespace app
