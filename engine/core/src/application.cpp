/*
 * Answers the program's questions about its run (platform, identity, network, screen size and safe
 * area) and opens links in the system's browser. The answers live in one process-state struct
 * reached through S(), so setters and getters share it and a fresh engine starts from its
 * defaults. Network queries pass through a single decision function, and a changed answer goes to
 * the input recorder. A link is checked against an allow list, a store link may be turned into a
 * web page and checked again, and only then is an opener process started.
 */
#include "engine/core/application.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "input_recorder.h"
#include "metered_network.h"

extern char** environ;

namespace eng {
namespace {
struct State {
  bool quit = false;
  bool headless = false;
  bool offline = false;
  std::optional<NetworkReachability> network;  // set by a script's network line
  // Empty until the first query, so the first answer always counts as a change and is recorded.
  std::optional<NetworkReachability> seen;     // what the program was last told
  int sleep_timeout = -2;
  int width = 1280, height = 720;
  // Measured from the top left corner; Screen::safeArea turns it into a rectangle measured from
  // the bottom.
  std::optional<ScreenInset> safe_area;
  bool safe_area_misfit_logged = false;
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string identifier = Product().identifier;
  std::string version = Product().version;
  Application::MarketPageBaseSource market_page_base = nullptr;
};

State& S() { return ProcessState::Get<State>(); }

// True when at least one interface other than loopback is up and running; this does not prove that
// the internet answers. A failed query counts as no interface.
bool InterfaceUp() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool up = false;
  for (ifaddrs* a = list; a; a = a->ifa_next)
    if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
        !(a->ifa_flags & IFF_LOOPBACK))
      up = true;
  // The list is allocated by getifaddrs and must be given back here, so the loop has no early
  // return.
  freeifaddrs(list);
  return up;
}

// The one place that decides what the program sees of the network: the run's switches
// first, then the machine's interfaces.
NetworkReachability Reachability(const State& s) {
  // The offline switch beats a scripted network, and either one keeps the machine's interfaces
  // from being asked.
  if (s.offline) return NetworkReachability::NotReachable;
  if (s.network) return *s.network;
  if (!InterfaceUp()) return NetworkReachability::NotReachable;
  // A metered link (a phone's hotspot) costs like carrier data.
  return MeteredNetwork::IsMetered() ? NetworkReachability::ReachableViaCarrierDataNetwork
                                     : NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string Scheme(std::string_view url) {
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    // The cast matters: isalnum and tolower are undefined for negative char values, which bytes
    // above 0x7F can be.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    scheme += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}
}  // namespace

namespace Application {
void Quit() { S().quit = true; }
bool quitRequested() { return S().quit; }

// An allow list, so a link without a scheme, or with one such as "file", is refused.
bool IsAllowedUrl(std::string_view url) {
  std::string scheme = Scheme(url);
  for (char c : url)
    if (static_cast<unsigned char>(c) < 0x20) return false;  // no control characters
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "market";
}

std::optional<std::string> StoreWebPage(std::string_view market_link, std::string_view base) {
  static constexpr std::string_view kDetails = "://details?id=";
  if (base.empty() || Scheme(market_link) != "market") return std::nullopt;
  // The colon is certain to exist, since Scheme found a name before it.
  std::string_view rest = market_link.substr(market_link.find(':'));
  if (!rest.starts_with(kDetails)) return std::nullopt;
  std::string_view id = rest.substr(kDetails.size());
  id = id.substr(0, id.find('&'));
  if (id.empty()) return std::nullopt;
  // With only these characters the id cannot add a path, a query or a fragment of its own to
  // `base`.
  for (char c : id)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
      return std::nullopt;
  return std::string(base).append(id);
}

void SetMarketPageBaseSource(MarketPageBaseSource source) { S().market_page_base = source; }

bool OpenURL(std::string_view url) {
  if (!IsAllowedUrl(url)) {
    log::Warning("OpenURL refused a link with a scheme that is not allowed: " + std::string(url));
    return false;
  }
  std::string target(url);
  // With no source set, or an empty base, a store link skips the translation and goes to the
  // opener unchanged.
  const std::string base = S().market_page_base ? S().market_page_base() : std::string();
  if (Scheme(url) == "market" && !base.empty()) {
    // A base that is itself a market link would pass the allow list, hence the separate scheme
    // test below.
    std::optional<std::string> page = StoreWebPage(url, base);
    // The page base comes from the settings: the page it gives must pass the same check.
    if (!page || !IsAllowedUrl(*page) || Scheme(*page) == "market") {
      log::Warning("OpenURL refused a store link it has no web page for: " + target);
      return false;
    }
    target = std::move(*page);
  }
  // Without a window (headless, or an engine under test) nobody would see the page.
  if (S().headless || !Engine::options().window) {
    log::Info("OpenURL (headless, not opened): " + target);
    // Reported as success, so callers behave as they would with a window.
    return true;
  }
  // The link goes to the opener as one argument: no shell ever reads it.
  char opener[] = "xdg-open";
  // argv needs writable, null-terminated text, which `target` owns until the spawn returns.
  char* argv[] = {opener, target.data(), nullptr};
  pid_t pid = 0;
  // Returns an error number instead of setting errno. Zero means the opener started, not that a
  // page was shown.
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log::Error("OpenURL could not start xdg-open for: " + target);
    return false;
  }
  // Waiting here would block the caller until the opener ends, and never waiting would leave a
  // zombie process. The thread holds only a copy of the pid, so it may outlive the process state.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();  // reap the opener when it ends
  return true;
}

namespace {
// Read in both directions by ParsePlatform and PlatformName; a platform without an entry here
// would be named "linux".
constexpr std::pair<RuntimePlatform, std::string_view> kPlatformNames[] = {
    {RuntimePlatform::LinuxPlayer, "linux"}, {RuntimePlatform::Android, "android"},
    {RuntimePlatform::IPhonePlayer, "ios"},  {RuntimePlatform::WindowsPlayer, "windows"},
    {RuntimePlatform::OSXPlayer, "macos"},
};
}  // namespace

RuntimePlatform platform() { return S().platform; }
void SetPlatform(RuntimePlatform p) { S().platform = p; }
// The match is exact and case-sensitive: "Linux" gives nullopt.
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
  RuntimePlatform p = S().platform;
  return p == RuntimePlatform::LinuxPlayer || p == RuntimePlatform::WindowsPlayer ||
         p == RuntimePlatform::OSXPlayer;
}
bool isAndroid() { return S().platform == RuntimePlatform::Android; }
bool isMobilePlatform() {
  RuntimePlatform p = S().platform;
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
bool isEditor() { return false; }
bool isDevelopmentBuild() {
#ifdef FIELDSHOT_DEVELOPMENT_BUILD
  return true;
#else
  return false;
#endif
}
bool isHeadless() { return S().headless; }
void SetHeadless(bool headless) { S().headless = headless; }
// The reference points into the process state: it shows the new text after SetIdentity and dangles
// once the state is destroyed.
const std::string& version() { return S().version; }
const std::string& identifier() { return S().identifier; }
void SetIdentity(std::string_view identifier, std::string_view version) {
  S().identifier = identifier;
  S().version = version;
}

void SetOffline(bool offline) { S().offline = offline; }
bool offline() { return S().offline; }

// Worked out afresh on each call, but recorded only when the answer differs from the last one
// given.
NetworkReachability internetReachability() {
  State& s = S();
  NetworkReachability r = Reachability(s);
  if (s.seen != r) {
    s.seen = r;
    InputRecorder::Network(r);  // a replay then sees what this run saw, from the same frame
  }
  return r;
}

// Also overwrites the offline switch, which would otherwise win in Reachability: a reachable value
// ends an earlier SetOffline(true). The recorder hears of it at the next internetReachability
// call.
void SetNetwork(NetworkReachability network) {
  S().network = network;
  S().offline = network == NetworkReachability::NotReachable;
}

int sleepTimeout() { return S().sleep_timeout; }
// -1 keeps the screen awake and any other value allows the screen saver. Before SDL's video is up
// the value is only stored.
void SetSleepTimeout(int seconds) {
  S().sleep_timeout = seconds;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (seconds == -1)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
}
}  // namespace Application

namespace Screen {
int width() { return S().width; }
int height() { return S().height; }
float dpi() { return 96.f; }
// Checked against the current size on each call, so a resize can make an area fit or stop fitting.
// An area that does not fit gives the whole screen.
ScreenRect safeArea() {
  State& s = S();
  ScreenRect whole{0, 0, float(s.width), float(s.height)};
  if (!s.safe_area) return whole;
  const ScreenInset& a = *s.safe_area;
  if (a.left + a.width > s.width || a.top + a.height > s.height) {
    if (!s.safe_area_misfit_logged)
      log::Warning("Screen: the safe area " + std::to_string(a.width) + "x" +
                   std::to_string(a.height) + " at " + std::to_string(a.left) + "," +
                   std::to_string(a.top) + " does not fit the " + std::to_string(s.width) + "x" +
                   std::to_string(s.height) + " screen; the whole screen is used");
    s.safe_area_misfit_logged = true;
    return whole;
  }
  // Flips y to count from the bottom: on a screen 720 high, an area 640 high placed 50 from the
  // top starts at 720 - 50 - 640 = 30.
  return {float(a.left), float(s.height - a.top - a.height), float(a.width), float(a.height)};
}
void SetSafeArea(std::optional<ScreenInset> area) {
  S().safe_area = area;
  // Lets a new area log its own misfit; until then the warning appears once, however often
  // safeArea is called.
  S().safe_area_misfit_logged = false;
}
// Follows from the size alone; a square screen counts as landscape.
ScreenOrientation orientation() {
  return S().width >= S().height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}
void SetSize(int width, int height) {
  S().width = width;
  S().height = height;
}
}  // namespace Screen

}  // namespace eng
