/*
 * Loads the text table of one language, parses it and hands it to the callback given at
 * construction. GetInstruction is the routine that chooses the way: local files are read at once,
 * while a remote address is looked up in the cache first and downloaded over several frames if
 * that fails. Each way, run to its end, calls Report once. A downloaded table that parsed is
 * written to the cache for the next time.
 */
#include "framework/localization/loadable_lang_text.h"

#include <cmath>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/paths.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "framework/core/tesk_debug.h"
#include "framework/localization/localization_manager.h"

namespace Tesk::Localization {
namespace {

using Utility::TeskDebug;
using Utility::TeskDebugExtensions;

struct State {
  bool allow_loopback_http = false;
};

State& S() { return eng::ProcessState::Get<State>(); }

// The query is cut before the last slash is sought, so a slash inside it does not count:
// "a/b/fr?x=1/2" gives "fr".
std::string FileNameOf(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

LoadableLangText::LoadableLangText(const PathInfo& path, TextFormat format, LoadResult onDone,
                                   Languages::Language targetLang)
    : LoadableObject(path.PathResource(targetLang)) {
  // Returning here leaves onDone_ unset, which GetInstruction takes as the sign to load nothing.
  // The callback is therefore never called for these formats, and InitLanguageText counts on that.
  if (format == TextFormat::none || format == TextFormat::Obsolete) {
    TeskDebugExtensions::Error(
        TeskDebug::Localization,
        "LoadableLangText are not supported text format " + EnumName(format));
    return;
  }
  format_ = format;
  targetLang_ = targetLang;
  onDone_ = std::move(onDone);
}

bool LoadableLangText::allow_loopback_http() { return S().allow_loopback_http; }
void LoadableLangText::set_allow_loopback_http(bool allow) { S().allow_loopback_http = allow; }

// Not a measure of the work done: the fraction of the current second, so 12.25 gives 0.25 and the
// value starts again each second.
float LoadableLangText::progress() const { return std::fmod(eng::Time::unscaledTime(), 1.f); }

namespace {

// "http://127.0.0.1", an optional ":port", then a path on one line.
bool IsLoopbackHttp(std::string_view url) {
  static constexpr std::string_view kHost = "http://127.0.0.1";
  if (!url.starts_with(kHost)) return false;
  size_t i = kHost.size();
  if (i < url.size() && url[i] == ':') {
    const size_t port = ++i;
    while (i < url.size() && url[i] >= '0' && url[i] <= '9') ++i;
    // A colon needs at least one digit after it.
    if (i == port) return false;
  }
  // The host has to end here. Without this test a longer host name that merely begins with the
  // same characters would match.
  if (i == url.size() || url[i] != '/') return false;
  return url.find_first_of("\r\n", i) == url.npos;
}

}  // namespace

bool LoadableLangText::IsRemote() const {
  if (IsValidURL()) return true;
  // With the switch off, a loopback address is handled like a resource path.
  return allow_loopback_http() && IsLoopbackHttp(identifier());
}

// TryParse empties result_ before reading, so a failed parse leaves no earlier table behind.
bool LoadableLangText::Parse(const std::string& content) {
  return LocalizationText::TryParse(content, format_, result_, EnumName(targetLang_));
}

void LoadableLangText::Report(bool successfully) {
  if (onDone_) onDone_(successfully ? result_ : std::nullopt, successfully, targetLang_);
}

// Tries the format's extension, then ".txt", then the bare name, and takes the first file that
// exists and can be read. For a JSON format and "texts/French" that is "texts/French.json" first.
// An unreadable file passes the turn on; one that reads but does not parse ends the search with a
// failure.
bool LoadableLangText::LoadFromResources() {
  std::optional<std::string> content;
  try {
    // A text asset is found by its name without extension.
    std::string base = eng::Paths::assetsPath() + "/" + identifier();
    for (std::string_view extension : {LocalizationManager::FileExtension(format_),
                                       std::string_view(".txt"), std::string_view("")}) {
      std::string file = base + std::string(extension);
      if (eng::Files::Exists(file) &&
          (content = eng::Files::Read(file, eng::ReadLimits::kTextTable)))
        break;
    }
  } catch (const std::exception& e) {
    TeskDebugExtensions::Error(
        TeskDebug::Localization,
        "LoadableLangText: could not read resources " + identifier() + "\n" + e.what());
    // An exception ends like a missing file, so the callback still hears of the failure.
    content.reset();
  }
  bool ok = content && Parse(*content);
  Report(ok);
  return ok;
}

// The application version is part of the name, so a new version does not pick up texts cached by
// another: "fr" under version 1.2 is kept as "fr1.2.t". An empty result means there is no cache to
// use.
std::string LoadableLangText::GetCachePath(const std::string& url) {
  std::string folder = eng::Paths::temporaryCachePath() + std::string(cacheFolder);
  if (!eng::Files::MakeFolders(folder)) {
    TeskDebugExtensions::Error(TeskDebug::Localization,
                               "LoadableLangText: cannot make the cache folder " + folder);
    return {};
  }
  return folder + FileNameOf(url) + eng::Application::version() + ".t";
}

// Fills cachedPath even when it returns false, because GetInstruction writes the download there. A
// file that is unreadable, empty or does not parse is deleted, and nothing is reported, as the
// download still has to decide.
bool LoadableLangText::LoadFromCache(std::string& cachedPath) {
  cachedPath = GetCachePath(identifier());
  if (cachedPath.empty() || !eng::Files::Exists(cachedPath)) return false;
  std::optional<std::string> content = eng::Files::Read(cachedPath, eng::ReadLimits::kTextTable);
  if (!content)
    TeskDebugExtensions::Error(TeskDebug::Localization,
                               "LoadableLangText: Read cache error: " + cachedPath);
  if (content && !content->empty() && Parse(*content)) {
    Report(true);
    return true;
  }
  if (!eng::Files::Delete(cachedPath))
    TeskDebugExtensions::Error(TeskDebug::Localization,
                               "LoadableLangText: Delete cache error: " + cachedPath);
  return false;
}

SceneManagement::RoutinePtr LoadableLangText::GetInstruction() {
  // The object comes in as a parameter and not as a capture: the routine outlives this temporary
  // lambda, and only parameters are copied into its frame. The object itself must live until the
  // routine ends.
  return [](LoadableLangText* self) -> eng::Routine {
    if (!self->onDone_) co_return;  // a refused format loads nothing
    if (!self->IsRemote()) {
      self->LoadFromResources();
      co_return;
    }
    std::string cachedPath;
    if (self->LoadFromCache(cachedPath)) co_return;
    auto request = eng::WebRequest::Get(
        self->identifier() + std::string(LocalizationManager::FileExtension(self->format_)));
    // No larger than the cache could give back.
    request->SetMaxBodyBytes(eng::ReadLimits::kTextTable.bytes);
    request->Send();
    while (!request->isDone()) co_await eng::NextFrame{};
    // An empty answer is a failure even when the request had no error.
    bool successfully =
        request->error().empty() && !request->text().empty() && self->Parse(request->text());
    // Reported before the frame's wait and the write, so the disk does not delay the texts.
    self->Report(successfully);
    co_await eng::NextFrame{};
    // Only a text that parsed is kept, so a bad answer never replaces the built-in texts.
    if (successfully && !cachedPath.empty() && !eng::Files::Write(cachedPath, request->text()))
      TeskDebugExtensions::Error(TeskDebug::Localization,
                                 "LoadableLangText: Write cache error: " + cachedPath);
  }(this)
                                           .ToEnumerator();
}

}  // namespace Tesk::Localization
