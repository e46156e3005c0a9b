/*
 * Starts localization from the built-in resources unless asset bundles are allowed, and registers
 * the flag that overrides the device language.
 */
#include "framework/localization/init_localization.h"

#include <memory>
#include <string>

#include "framework/core/awake_static.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"

namespace Tesk {

void InitLocalization::Init() {
  // Comes first because it may throw to skip the start-up, in which case no storage is created.
  AwakeStatic::Done("InitLocalization");
  if (TeskSettings::AllowedAssetBundles()) return;  // that storage comes with the bundles
  LocalizationManager::Initialize(std::make_unique<Localization::LocalizationResources>(),
                                  Languages::Language::None);
}

void AddLocalizationFlags(eng::FlagParser& parser) {
  parser.Add("--lang", "NAME",
             "device language for this run: a language name or a locale such as ru_RU "
             "(a language already chosen still wins)",
             [](std::string_view value) -> std::string {
               // An empty string reports success to the parser; any other text is the error
               // message.
               if (Languages::SetDeviceLanguageOverride(value)) return "";
               return "no language named '" + std::string(value) + "'";
             });
}

}  // namespace Tesk
