// Finds one language's text file in the built-in assets, the local cache or on the text
// server, parses it and reports the table.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/core/language.h"
#include "framework/core/path_info.h"
#include "framework/localization/localization_text.h"
#include "framework/core/loadable.h"

namespace Tesk::Localization {

class LoadableLangText final : public SceneManagement::LoadableObject {
 public:
  static constexpr std::string_view cacheFolder = "/CachedText/";
  using LoadResult = std::function<void(std::optional<LocalizationText> result, bool successfully,
                                        Languages::Language lang)>;

  // Whether plain http on 127.0.0.1 counts as a text server too (local serving in tests);
  // false until set.
  static bool allow_loopback_http();
  static void set_allow_loopback_http(bool allow);

  // The identifier is the text path of `targetLang`; the formats none and Obsolete are
  // refused with an error, and such a loadable reports nothing.
  LoadableLangText(const PathInfo& path, TextFormat format, LoadResult onDone,
                   Languages::Language targetLang);

  // Cycles once a second: a text has no measurable progress.
  float progress() const override;

  // The cache file of `url` for this application version; empty when the folder is unusable.
  static std::string GetCachePath(const std::string& url);
  bool LoadFromResources();
  // Answers from the cache; a cached file that is empty or does not parse is deleted.
  bool LoadFromCache(std::string& cachedPath);

  const std::optional<LocalizationText>& result() const { return result_; }

 protected:
  SceneManagement::RoutinePtr GetInstruction() override;

 private:
  bool IsRemote() const;
  bool Parse(const std::string& content);
  void Report(bool successfully);

  TextFormat format_ = TextFormat::none;
  Languages::Language targetLang_ = Languages::Language::None;
  LoadResult onDone_;
  std::optional<LocalizationText> result_;
};

}  // namespace Tesk::Localization
