/*
 * Writes the localised prompt into the Text component at each enabling, so a language changed in
 * between is picked up.
 */
#include "framework/platform_services/rate_me_text_script.h"

#include "engine/ui/text.h"
#include "framework/platform_services/rate_me_module.h"

namespace Tesk::RateMePlugin {

void TextScript::OnEnable() {
  if (auto* text = GetComponent<eng::Text>()) text->text = RateMeModule::GetLocalisedText();
}

}  // namespace Tesk::RateMePlugin
