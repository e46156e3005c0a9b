// Shows the framework text of one key on the text element of its object, following every
// language change; a missing key keeps the authored text.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "framework/core/language.h"

namespace Tesk::Localization {

class LanguageTextKey final : public eng::Component {
 public:
  std::string text_key;
  std::string defaultValue;  // authored, or the element's own text at first use

  // Re-reads the text; the language argument is not used.
  void Refresh(Languages::Language any_lang = Languages::Language::None);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tesk::Localization
