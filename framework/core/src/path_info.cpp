/*
 * Builds the paths of asset bundles from a root, a platform folder, a version folder, a language
 * name and the file's postfix. GetRoot makes the main decision: an empty root means local files,
 * anything else is a storage location. Path gives the full form, while the resource variants leave
 * out platform and version.
 */
#include "framework/core/path_info.h"

#include <algorithm>
#include <cctype>

#include "engine/core/paths.h"
#include "framework/core/tesk_settings.h"

namespace Tesk {
namespace {

std::string LowerName(Languages::Language lang) {
  std::string name = EnumName(lang);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return name;
}

bool StoredLocally(Languages::Language lang) {
  const auto& local = TeskSettings::settings().localized_local_storage;
  return std::find(local.begin(), local.end(), lang) != local.end();
}

// Skipping empty names keeps stray separators out of the path, which ToString relies on.
void AppendFolder(std::string& path, std::string_view folder) {
  if (folder.empty()) return;
  path.append(folder).append(PathInfo::separator);
}

}  // namespace

PathInfo PathInfo::FromPostfix(std::string postfix, bool unique) {
  // For shared files the prefix is only a marker, which GetRoot replaces with the configured
  // storage path. A unique path has an empty prefix and so counts as local.
  return PathInfo(unique ? "" : std::string(main_project_folder), std::move(postfix));
}

std::string PathInfo::GetRoot(Language lang, bool allow_local_lang) const {
  // A language kept on the device wins over every prefix, even a remote one.
  if (allow_local_lang && StoredLocally(lang)) return {};
  if (prefix == main_project_folder) return TeskSettings::settings().global_bundle_storage_path;
  return prefix;
}

bool PathInfo::IsHttps(Language lang, bool allow_local_lang) const {
  return GetRoot(lang, allow_local_lang).starts_with("https://");
}

bool PathInfo::IsLocal(Language lang, bool allow_local_lang) const {
  return !IsHttps(lang, allow_local_lang);
}

std::string PathInfo::Path(Language lang) const {
  return Path(lang, eng::Paths::assetsPath(), GetPlatformFolderName(),
              TeskSettings::settings().global_assets_version_folder(), true, true);
}

std::string PathInfo::Path(Language lang, std::string_view local_root, std::string_view platform,
                           std::string_view version, bool, bool allow_local_lang) const {
  // A device build never redirects to an editor folder.
  std::string path = GetRoot(lang, allow_local_lang);
  // A storage root is used as it stands, so it must bring its own trailing separator; platform and
  // version follow it. A local path begins with local_root instead.
  if (!path.empty()) {
    AppendFolder(path, platform);
    AppendFolder(path, version);
  } else {
    AppendFolder(path, local_root);
    AppendFolder(path, platform);  // local files have no version folder
  }
  if (lang != Language::None) path += LowerName(lang);
  return path + postfix;
}

std::string PathInfo::GetRootForResource(Language lang, bool allow_local_lang,
                                         bool force_local) const {
  // Local languages are ignored here on purpose: the storage root is needed below, to cut its last
  // folder out of it.
  std::string root = GetRoot(lang, false);
  if (root.empty()) return root;
  if (force_local || (allow_local_lang && StoredLocally(lang))) {
    size_t last = root.rfind('/');
    size_t before =
        last == 0 || last == std::string::npos ? std::string::npos : root.rfind('/', last - 1);
    if (before != std::string::npos) root.erase(0, before + 1);
  }
  return root;
}

std::string PathInfo::PathResource(Language lang, bool allow_local_lang, bool force_local) const {
  std::string path = GetRootForResource(lang, allow_local_lang, force_local);
  if (lang != Language::None) path += LowerName(lang);
  return path + postfix;
}

// A platform not listed here yields just the bundle postfix, with no name before it.
std::string PathInfo::GetPlatformFolderName(eng::RuntimePlatform platform) {
  std::string name;
  switch (platform) {
    case eng::RuntimePlatform::OSXPlayer:
      name = osx_standalone_unified;
      break;
    case eng::RuntimePlatform::WindowsPlayer:
      name = windows_standalone_unified;
      break;
    case eng::RuntimePlatform::IPhonePlayer:
      name = ios_unified;
      break;
    case eng::RuntimePlatform::Android:
      name = android_unified;
      break;
    case eng::RuntimePlatform::LinuxPlayer:
      name = "LinuxPlayer";
      break;
  }
  return name.append(postfix_bundles);
}

// With the folders empty and no language, this is simply the root followed by the postfix.
std::string PathInfo::ToString() const { return Path(Language::None, "", "", "", false, true); }

}  // namespace Tesk
