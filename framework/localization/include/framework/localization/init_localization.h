// The localization start at application start, and the --lang flag that stands for the
// device language in one run.
#pragma once

#include "engine/core/flags.h"

namespace Tesk {

class InitLocalization {
 public:
  // Makes the built-in storage and the first language ready (its texts start loading).
  // Gated: with static start-up switched off it throws AwakeStatic::SkipAwakeStatic first.
  static void Init();
};

// Registers --lang NAME: a language name ("Russian") or a locale ("ru_RU").
void AddLocalizationFlags(eng::FlagParser& parser);

}  // namespace Tesk
