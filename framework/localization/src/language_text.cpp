/*
 * Shows the string whose key is the enum name of `alias` in the object's text element. It is
 * fetched on enabling and again at each language announcement until disabling, when the same
 * delegate is removed.
 */
#include "framework/localization/language_text.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/localization/localization_manager.h"

namespace Tesk::Localization {

void LanguageText::Refresh(Languages::Language) {
  if (auto* element = gameObject()->GetComponent<eng::Text>())
    element->text = LocalizationManager::GetString(EnumName(alias));
}

void LanguageText::OnEnable() {
  Refresh();
  LocalizationManager::OnLanguageLoaded() +=
      Delegate<void(Languages::Language)>::Bind(this, &LanguageText::Refresh);
}

void LanguageText::OnDisable() {
  LocalizationManager::OnLanguageLoaded() -=
      Delegate<void(Languages::Language)>::Bind(this, &LanguageText::Refresh);
}

}  // namespace Tesk::Localization
