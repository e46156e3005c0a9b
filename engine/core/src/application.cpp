#include "engine/core/application.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/log.h"

extern char** environ;

namespace eng {
namespace {
bool g_quit = false;
bool g_headless = false;
bool g_offline = false;
int g_sleep_timeout = -2;
int g_width = 1280, g_height = 720;
std::string g_version = FIELDSHOT_VERSION;
std::string g_identifier = "com.fieldshot.game";

std::string Scheme(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    scheme += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}
}  // namespace

namespace Application {
void Quit() { g_quit = true; }
bool quitRequested() { return g_quit; }
void ResetQuit() { g_quit = false; }

bool IsAllowedUrl(std::string_view url) {
  std::string scheme = Scheme(url);
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20) return false;  // no control characters
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market";
}

bool OpenURL(std::string_view url) {
  if (!IsAllowedUrl(url)) {
    log::Warning("OpenURL refused a link with a scheme that is not allowed: " + std::string(url));
    return false;
  }
  if (g_headless) {
    log::Info("OpenURL (headless, not opened): " + std::string(url));
    return true;
  }
  // The link goes to the opener as one argument: no shell ever reads it.
  std::string target(url);
  char opener[] = "xdg-open";
  char* argv[] = {opener, target.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::Error("OpenURL could not start xdg-open for: " + target);
    return false;
  }
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap the opener when it ends
  return true;
}

namespace {
RuntimePlatform g_platform = RuntimePlatform::LinuxPlayer;
constexpr std::pair<RuntimePlatform, std::string_view> kPlatformNames[] = {
    {RuntimePlatform::LinuxPlayer, "linux"},     {RuntimePlatform::Android, "android"},
    {RuntimePlatform::IPhonePlayer, "ios"},      {RuntimePlatform::WindowsPlayer, "windows"},
    {RuntimePlatform::OSXPlayer, "macos"},
};
}  // namespace

RuntimePlatform platform() { return g_platform; }
void SetPlatform(RuntimePlatform p) { g_platform = p; }
std::optional<RuntimePlatform> ParsePlatform(std::string_view name) {
  for (auto& [p, n] : kPlatformNames)
    if (n == name) return p;
  return std::nullopt;
}
std::string_view PlatformName(RuntimePlatform p) {
  for (auto& [q, n] : kPlatformNames)
    if (q == p) return n;
  return "linux";
}
bool isDesktop() {
  return g_platform == RuntimePlatform::LinuxPlayer || g_platform == RuntimePlatform::WindowsPlayer ||
         g_platform == RuntimePlatform::OSXPlayer;
}
bool isAndroid() { return g_platform == RuntimePlatform::Android; }
bool isMobilePlatform() {
  return g_platform == RuntimePlatform::Android || g_platform == RuntimePlatform::IPhonePlayer;
}
bool isEditor() { return false; }
bool isDevelopmentBuild() {
#ifdef FIELDSHOT_DEVELOPMENT_BUILD
  return true;
#else
  return false;
#endif
}
bool isHeadless() { return g_headless; }
void SetHeadless(bool headless) { g_headless = headless; }
const std::string& version() { return g_version; }
const std::string& identifier() { return g_identifier; }
void SetIdentity(std::string_view identifier, std::string_view version) {
  g_identifier = identifier;
  g_version = version;
}

void SetOffline(bool offline) { g_offline = offline; }
bool offline() { return g_offline; }

NetworkReachability internetReachability() {
  if (g_offline) return NetworkReachability::NotReachable;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next)
    if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
        !(a->ifa_flags & IFF_LOOPBACK))
      up = true;
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

int sleepTimeout() { return g_sleep_timeout; }
void SetSleepTimeout(int seconds) {
  g_sleep_timeout = seconds;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (seconds == -1)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
}
}  // namespace Application

namespace Screen {
int width() { return g_width; }
int height() { return g_height; }
float dpi() { return 96.f; }
ScreenRect safeArea() { return {0, 0, float(g_width), float(g_height)}; }
ScreenOrientation orientation() {
  return g_width >= g_height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}
void SetSize(int width, int height) {
  g_width = width;
  g_height = height;
}
}  // namespace Screen

}  // namespace eng
