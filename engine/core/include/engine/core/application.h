// Application services: quitting, links, platform facts, the screen and the network.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace eng {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};
enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The platform the program runs as. Desktop Linux is the real one; tests and --platform
// may stand it in for another so the other platform's code paths run here too.
enum class RuntimePlatform { LinuxPlayer, Android, IPhonePlayer, WindowsPlayer, OSXPlayer };

// The product the engine runs. Its name names its data and cache folders, its log files and
// its installed assets folder (share/<name>). The defaults are neutral: a product sets its own.
struct Product {
  std::string name = "app";
  std::string identifier = "com.example.app";
  std::string version = "0.0.0";
};

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom left
};

// A rectangle given from the screen's top left (as a device reports its cut-outs).
struct ScreenInset {
  int left = 0, top = 0, width = 0, height = 0;  // pixels
};

namespace Application {
void Quit();
bool quitRequested();
// Opens http, https, mailto and market links with the desktop's opener, without a shell.
// Any other scheme is refused with a log line; returns whether the opener was started. The
// desktop has no store app: with a store page base set, "market://details?id=X" opens as that
// base followed by X, and a market link of another form is refused.
bool OpenURL(std::string_view url);
bool IsAllowedUrl(std::string_view url);
// The web page of a store link: the base followed by the application id; none for a link
// that is not "market://details?id=" + an id of letters, digits, '.', '_' and '-' (further
// parameters after '&' are left out), or for an empty base.
std::optional<std::string> StoreWebPage(std::string_view market_link, std::string_view base);
// Where OpenURL finds the market page base (read at each open). Without one, or with an empty
// base, a market link goes to the opener as it is.
using MarketPageBaseSource = std::string (*)();
void SetMarketPageBaseSource(MarketPageBaseSource source);

RuntimePlatform platform();
void SetPlatform(RuntimePlatform platform);  // --platform and tests
// "linux", "android", "ios", "windows", "macos"; nullopt for another name.
std::optional<RuntimePlatform> ParsePlatform(std::string_view name);
std::string_view PlatformName(RuntimePlatform platform);
bool isDesktop();
bool isAndroid();
bool isMobilePlatform();
bool isEditor();
bool isDevelopmentBuild();
bool isHeadless();
const std::string& version();
const std::string& identifier();
void SetIdentity(std::string_view identifier, std::string_view version);

NetworkReachability internetReachability();
void SetOffline(bool offline);  // --offline: the network counts as unreachable
// An input script's network line: the reachability from now on. NotReachable also makes web
// requests fail at once, as --offline does; the others let them through again.
void SetNetwork(NetworkReachability network);
bool offline();  // web requests fail at once

// -1 never sleeps, -2 follows the system setting, otherwise seconds.
int sleepTimeout();
void SetSleepTimeout(int seconds);

// The frame loop's side.
void SetHeadless(bool headless);
}  // namespace Application

namespace Screen {
int width();
int height();
float dpi();
// The part of the screen clear of cut-outs; the whole screen unless one was set. A set
// rectangle that does not fit the screen of the moment counts as the whole screen.
ScreenRect safeArea();
void SetSafeArea(std::optional<ScreenInset> area);  // --safe-area and tests
ScreenOrientation orientation();
void SetSize(int width, int height);  // set by the window
}  // namespace Screen

}  // namespace eng
