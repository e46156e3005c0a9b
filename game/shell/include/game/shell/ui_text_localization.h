// The game's localized text element: shows a key of the game's text table, and shows its
// authored key again in each language made current while it is enabled.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "framework/core/language.h"

class UITextLocalization final : public eng::Component {
 public:
  std::string localization_key;  // shown when enabled and on each language change, if set

  // Shows the table's text for `key` once the table is ready; the key is not kept.
  void UpdateKey(std::string_view key);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh(Languages::Language);
};
