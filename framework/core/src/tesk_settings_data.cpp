/*
 * Resolves the assets version setting: 0xFFFFFFFF counts as 1 but has no folder name, 0 takes the
 * ConstSettings number, and 7 gives version 7 and folder "7".
 */
#include "framework/core/tesk_settings_data.h"

#include "framework/core/const_settings.h"

namespace Tesk {

uint32_t TeskSettingsData::global_assets_version() const {
  if (custom_global_assets_version == 0xFFFFFFFF) return 1;
  if (custom_global_assets_version == 0) return ConstSettings::GetVersionNumber();
  return custom_global_assets_version;
}

std::string TeskSettingsData::global_assets_version_folder() const {
  if (custom_global_assets_version == 0xFFFFFFFF) return {};
  return std::to_string(global_assets_version());
}

}  // namespace Tesk
