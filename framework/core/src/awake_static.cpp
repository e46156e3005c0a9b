#include "framework/core/awake_static.h"

#include "engine/core/process_state.h"
#include "framework/core/tesk_settings.h"

namespace Tesk {
namespace {

struct State {
  bool enabled = true;
};

State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

bool AwakeStatic::enabled() { return S().enabled; }
void AwakeStatic::set_enabled(bool value) { S().enabled = value; }

void AwakeStatic::Done(std::string_view) {
  TeskSettings::settings();  // the flag comes from the settings, whichever hook runs first
  if (!enabled()) throw SkipAwakeStatic();
}

}  // namespace Tesk
