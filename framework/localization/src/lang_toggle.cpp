#include "framework/localization/lang_toggle.h"

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "framework/localization/languages.h"

namespace Tesk::Localization {

void LangToggle::Start() {
  if (!Languages::IsAvailable(lang)) {
    gameObject()->SetActive(false);
    return;
  }
  auto* toggle = gameObject()->GetComponent<eng::Toggle>();
  if (!toggle) return;
  toggle->SetIsOnWithoutNotify(lang == Languages::GetLanguage());
  Languages::Language choice = lang;
  listener_ = toggle->onValueChanged.Add([choice](bool on) {
    if (on) Languages::SetLanguage(choice);
  });
}

void LangToggle::OnDestroy() {
  if (!listener_) return;
  if (auto* toggle = gameObject()->GetComponent<eng::Toggle>())
    toggle->onValueChanged.Remove(listener_);
}

}  // namespace Tesk::Localization
