// Shows a framework text chosen by a fixed alias, following every language change.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "framework/core/enum_names.h"
#include "framework/core/language.h"

namespace Tesk::Localization {

class LanguageText final : public eng::Component {
 public:
  enum class AliasNames : int32_t { play_btn = 0 };

  AliasNames alias = AliasNames::play_btn;

  void Refresh(Languages::Language any_lang = Languages::Language::None);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Tesk::Localization

template <>
struct Tesk::EnumNames<Tesk::Localization::LanguageText::AliasNames> {
  using T = Tesk::Localization::LanguageText::AliasNames;
  static constexpr EnumEntry<T> entries[] = {{T::play_btn, "play_btn"}};
};
