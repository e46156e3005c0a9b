// The framework's own texts in every language (the captions of its service panels and the
// like), read once from "text/FrameworkTexts.csv" in the assets folder: a column per
// language, as the game's table has.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tesk::Localization::FrameworkTexts {

inline constexpr std::string_view kTablePath = "text/FrameworkTexts.csv";

// The text of `key` in the column `language`; nothing when the table, the key or the cell is
// missing or the cell is empty. Cells keep their spaces: some texts begin with one.
std::optional<std::string> Find(std::string_view key, std::string_view language);

}  // namespace Tesk::Localization::FrameworkTexts
