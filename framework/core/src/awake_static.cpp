#include "framework/core/awake_static.h"

#include "framework/core/tesk_settings.h"

namespace Tesk {

bool AwakeStatic::enabled() {
  return !TeskSettings::loaded() || TeskSettings::settings().static_awake_initialization;
}

void AwakeStatic::Done(std::string_view) {
  TeskSettings::settings();  // the flag comes from the settings, whichever hook runs first
  if (!enabled()) throw SkipAwakeStatic();
}

}  // namespace Tesk
