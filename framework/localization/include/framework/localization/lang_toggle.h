// One language choice: a toggle that is on for the current language and makes its
// language current when switched on; it hides itself for a language the product lacks.
#pragma once

#include "engine/core/component.h"
#include "framework/core/language.h"

namespace Tesk::Localization {

class LangToggle final : public eng::Component {
 public:
  Languages::Language lang = Languages::Language::None;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

}  // namespace Tesk::Localization
