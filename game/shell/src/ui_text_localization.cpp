#include "game/shell/ui_text_localization.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/shell/localization_manager.h"

void UITextLocalization::UpdateKey(std::string_view key) {
  if (!LocalizationManager::IsReady()) return;
  if (auto* element = gameObject()->GetComponent<eng::Text>())
    element->text = LocalizationManager::Instance()->GetString(key);
}

void UITextLocalization::OnEnable() {
  if (!localization_key.empty()) UpdateKey(localization_key);
}
