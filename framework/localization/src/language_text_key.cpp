/*
 * Shows the string for `text_key` in the object's text element, on enabling and at each language
 * announcement until disabling.
 */
#include "framework/localization/language_text_key.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/localization/localization_manager.h"

namespace Tesk::Localization {

void LanguageTextKey::Refresh(Languages::Language) {
  auto* element = gameObject()->GetComponent<eng::Text>();
  if (!element) return;
  // The element's own text becomes the fallback before it is overwritten; a fallback already set
  // is kept, as the element may hold a translation by then.
  if (defaultValue.empty()) defaultValue = element->text;
  element->text = LocalizationManager::GetString(text_key, defaultValue);
}

void LanguageTextKey::OnEnable() {
  Refresh();
  LocalizationManager::OnLanguageLoaded() +=
      Delegate<void(Languages::Language)>::Bind(this, &LanguageTextKey::Refresh);
}

void LanguageTextKey::OnDisable() {
  LocalizationManager::OnLanguageLoaded() -=
      Delegate<void(Languages::Language)>::Bind(this, &LanguageTextKey::Refresh);
}

}  // namespace Tesk::Localization
