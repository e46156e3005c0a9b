// The game's localized text element: shows a key of the game's text table.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

class UITextLocalization final : public eng::Component {
 public:
  std::string localization_key;  // shown when enabled, if set

  // Shows the table's text for `key` once the table is ready; the key is not kept.
  void UpdateKey(std::string_view key);

 protected:
  void OnEnable() override;
};
