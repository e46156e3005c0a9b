/*
 * Ties a UI toggle to one language. Switching it on requests that language, and each announced
 * language sets the mark again. Start hides the object if its language is not offered; otherwise
 * it connects both directions, and OnDestroy disconnects them.
 */
#include "framework/localization/lang_toggle.h"

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "framework/localization/languages.h"
#include "framework/localization/localization_manager.h"

namespace Tesk::Localization {

void LangToggle::Start() {
  if (!Languages::IsAvailable(lang)) {
    gameObject()->SetActive(false);
    return;
  }
  toggle_ = gameObject()->GetComponent<eng::Toggle>();
  if (!toggle_) return;
  // Set without notifying, here and in ShowLanguage, because showing a language must not request
  // it again.
  toggle_->SetIsOnWithoutNotify(lang == Languages::GetLanguage());
  Languages::Language choice = lang;
  eng::Toggle* toggle = toggle_;
  listener_ = toggle_->onValueChanged.Add([choice, toggle](bool on) {
    if (on) return Languages::SetLanguage(choice);
    // The current language cannot be switched off, only replaced by another.
    if (choice == Languages::GetLanguage()) toggle->SetIsOnWithoutNotify(true);
  });
  LocalizationManager::OnLanguageLoaded() +=
      Delegate<void(Languages::Language)>::Bind(this, &LangToggle::ShowLanguage);
}

void LangToggle::ShowLanguage(Languages::Language current) {
  if (toggle_) toggle_->SetIsOnWithoutNotify(lang == current);
}

void LangToggle::OnDestroy() {
  // Only a Start that ran to its end sets this, so a hidden object or one without a toggle has
  // nothing to undo.
  if (!listener_) return;
  LocalizationManager::OnLanguageLoaded() -=
      Delegate<void(Languages::Language)>::Bind(this, &LangToggle::ShowLanguage);
  if (auto* toggle = gameObject()->GetComponent<eng::Toggle>())
    toggle->onValueChanged.Remove(listener_);
}

}  // namespace Tesk::Localization
