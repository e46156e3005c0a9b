// Whether the desktop's network manager marks the connection as metered (a phone's hotspot,
// a mobile modem), which the program treats as carrier data. Asked of `nmcli` off the main
// thread, at most every 30 seconds, and answered from the last reply meanwhile.
#pragma once

#include <string_view>

namespace eng::MeteredNetwork {

// The last reply; false until one comes, and when no network manager answers.
bool IsMetered();

// The reply of `nmcli -t -f GENERAL.METERED dev show`, one line a device: metered when some
// device says "yes" and none says "no" (a second, unmetered link carries the traffic).
bool ParseNmcliReply(std::string_view reply);

}  // namespace eng::MeteredNetwork
