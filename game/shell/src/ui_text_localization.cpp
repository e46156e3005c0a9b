#include "game/shell/ui_text_localization.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "framework/localization/localization_manager.h"
#include "game/shell/localization_manager.h"

namespace {
using Handler = Tesk::Delegate<void(Languages::Language)>;
}

void UITextLocalization::UpdateKey(std::string_view key) {
  if (!LocalizationManager::IsReady()) return;
  if (auto* element = gameObject()->GetComponent<eng::Text>())
    element->text = LocalizationManager::Instance()->GetString(key);
}

void UITextLocalization::Refresh(Languages::Language) {
  if (!localization_key.empty()) UpdateKey(localization_key);
}

// Elements without a key of their own (the playground's messages) are given keys as they
// show, so only the keyed ones follow the language.
void UITextLocalization::OnEnable() {
  if (localization_key.empty()) return;
  Refresh(Languages::Language::None);
  Tesk::LocalizationManager::OnLanguageLoaded() +=
      Handler::Bind(this, &UITextLocalization::Refresh);
}

void UITextLocalization::OnDisable() {
  Tesk::LocalizationManager::OnLanguageLoaded() -=
      Handler::Bind(this, &UITextLocalization::Refresh);
}
