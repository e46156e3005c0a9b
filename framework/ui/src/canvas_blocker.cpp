/*
 * Turns the blocker's enable, disable and click events into calls to handlers that are kept in one
 * process-wide state and not per instance.
 */
#include "framework/ui/canvas_blocker.h"

#include "engine/core/process_state.h"
#include "framework/core/safe_event.h"

namespace Tesk {
namespace {

struct State {
  SafeEvent<void(bool)> locked;
  SafeEvent<void()> click;
};
State& S() { return eng::ProcessState::Get<State>(); }

}  // namespace

void CanvasBlocker::AddOnCanvasLocked(LockHandler handler) { S().locked += std::move(handler); }
void CanvasBlocker::RemoveOnCanvasLocked(const LockHandler& handler) { S().locked -= handler; }
void CanvasBlocker::AddOnClick(ClickHandler handler) { S().click += std::move(handler); }
void CanvasBlocker::RemoveOnClick(const ClickHandler& handler) { S().click -= handler; }

void CanvasBlocker::OnEnable() { S().locked.Invoke(true); }
// No count of enabled blockers is kept, so with two enabled, disabling one already sends false.
void CanvasBlocker::OnDisable() { S().locked.Invoke(false); }
void CanvasBlocker::OnPointerClick(eng::PointerEventData&) { S().click.Invoke(); }

}  // namespace Tesk
