// The game's own text table: one comma-separated table with a "Keys" column and a column
// per language, answered in the language the framework has chosen.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/component.h"
#include "game/shell/live_instance.h"

class LocalizationManager final : public eng::Component {
 public:
  static constexpr std::string_view KEY = "Keys";

  // The table text (the scene's text asset).
  std::string strings;
  // Text key to language name to text.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> languages;

  static LocalizationManager* Instance() { return LiveInstance<LocalizationManager>::Get(); }
  // The live table has been built.
  static bool IsReady() { return Instance() && Instance()->ready_; }

  // Builds the table once. Section lines ("[...]") and rows without a key are skipped; a
  // repeated key keeps its first row and the line is logged.
  void Init();
  // The text of `key` in the current language; where that is missing or empty, logged, the
  // main language's, else its English text, else "####".
  std::string GetString(std::string_view key) const;

  // The game's table file among the assets.
  static std::string DefaultTablePath();

 private:
  bool ready_ = false;
  LiveInstance<LocalizationManager> live_{this};
};
