// Where a family of downloadable or local files lives: a root (a local path, an https
// address, none, or "main" for the settings' shared storage) and a tail after the language.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/application.h"
#include "framework/core/language.h"

namespace Tesk {

class PathInfo {
 public:
  static constexpr std::string_view postfix_bundles = "Bundles";
  static constexpr std::string_view osx_standalone_unified = "StandaloneOSX";
  static constexpr std::string_view windows_standalone_unified = "StandaloneWindows";
  static constexpr std::string_view android_unified = "Android";
  static constexpr std::string_view ios_unified = "iOS";
  static constexpr std::string_view separator = "/";
  static constexpr std::string_view main_project_folder = "main";

  using Language = Languages::Language;

  PathInfo() = default;
  PathInfo(std::string prefix_, std::string postfix_)
      : prefix(std::move(prefix_)), postfix(std::move(postfix_)) {}
  // No root of its own when `unique`, otherwise the settings' shared storage.
  static PathInfo FromPostfix(std::string postfix, bool unique = true);

  bool IsUnique() const { return prefix != main_project_folder; }
  void SetUnique(bool unique) { prefix = unique ? "" : std::string(main_project_folder); }

  // The root; empty (none) for a language stored locally, or for no prefix.
  std::string GetRoot(Language lang = Language::None, bool allow_local_lang = true) const;
  bool IsHttps(Language lang = Language::None, bool allow_local_lang = true) const;
  bool IsLocal(Language lang = Language::None, bool allow_local_lang = true) const;

  // With the shipped assets folder, this platform's folder and the settings' version folder.
  std::string Path(Language lang = Language::None) const;
  // root + platform/ + version/ (a local root takes local_root/ + platform/), then the
  // lower-case language name and the postfix.
  std::string Path(Language lang, std::string_view local_root, std::string_view platform,
                   std::string_view version, bool allow_editor_redirect = true,
                   bool allow_local_lang = true) const;
  std::string PathResource(Language lang, bool allow_local_lang = true,
                           bool force_local = false) const;
  // For a local language (or `force_local`) only the root's last folder with its "/".
  std::string GetRootForResource(Language lang, bool allow_local_lang = true,
                                 bool force_local = false) const;
  // "StandaloneOSX", "StandaloneWindows", "iOS", "Android" or the platform's own name,
  // followed by "Bundles".
  static std::string GetPlatformFolderName(
      eng::RuntimePlatform platform = eng::Application::platform());

  std::string ToString() const;
  bool operator==(const PathInfo&) const = default;

  std::string prefix;
  std::string postfix;
};

}  // namespace Tesk
