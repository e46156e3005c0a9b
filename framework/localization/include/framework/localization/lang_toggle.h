// One language choice: a toggle that is on exactly while its language is current and makes
// its language current when switched on; it hides itself for a language the product lacks.
#pragma once

#include "engine/core/component.h"
#include "framework/core/language.h"

namespace eng {
class Toggle;
}

namespace Tesk::Localization {

class LangToggle final : public eng::Component {
 public:
  Languages::Language lang = Languages::Language::None;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  // Follows a language made current by any means, this list or another.
  void ShowLanguage(Languages::Language current);

  eng::Toggle* toggle_ = nullptr;
  int listener_ = 0;
};

}  // namespace Tesk::Localization
