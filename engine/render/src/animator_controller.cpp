/*
 * Builds the parameters, states and transitions that an Animator plays. Transitions refer to the
 * other two by index, resolved from names as they are added, so states and parameters have to be
 * added before a transition that names them.
 */
#include "engine/render/animator_controller.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

void AnimatorController::AddBool(std::string name, bool default_value) {
  parameters_.push_back({std::move(name), AnimatorParameterType::Bool, default_value});
}

void AnimatorController::AddTrigger(std::string name) {
  parameters_.push_back({std::move(name), AnimatorParameterType::Trigger, false});
}

void AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                  float speed) {
  states_.push_back({std::move(name), std::move(clip), speed});
  // The first state added is the default until SetDefaultState picks another.
  if (default_state_ < 0) default_state_ = 0;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
  int index = StateIndex(name);
  if (index < 0) {
    log::Warning("animator controller: no state named '" + std::string(name) + "'");
    return false;
  }
  default_state_ = index;
  return true;
}

// The transition is put together in a local and inserted last, so a failure logs an error and
// leaves the list as it was.
bool AnimatorController::AddTransition(const AnimatorTransitionDesc& desc) {
  auto fail = [&](const std::string& what) {
    log::Error("animator controller: transition " + desc.from + " -> " + desc.to + ": " + what);
    return false;
  };
  // An empty `from` keeps kAnyState; a name replaces it with that state's index.
  Transition t{kAnyState, StateIndex(desc.to), {}, desc.exitTime, desc.canTransitionToSelf};
  if (!desc.from.empty() && (t.from = StateIndex(desc.from)) < 0)
    return fail("no state named '" + desc.from + "'");
  if (t.to < 0) return fail("no state named '" + desc.to + "'");
  for (const AnimatorCondition& c : desc.conditions) {
    int p = ParameterIndex(c.parameter);
    if (p < 0) return fail("no parameter named '" + c.parameter + "'");
    t.conditions.push_back({p, c.value});
  }
  // With no condition and no exit time it would be taken on every step that reaches it.
  if (t.conditions.empty() && t.exitTime < 0) return fail("it waits for nothing");
  // Transitions from any state are tried first: they go before the first from a state.
  auto at = t.from == kAnyState
                ? std::find_if(transitions_.begin(), transitions_.end(),
                               [](const Transition& x) { return x.from != kAnyState; })
                : transitions_.end();
  // Adding order is kept within both groups, and the Animator takes the first that holds: adding
  // any-state B to [any-state A, idle to run] gives [A, B, idle to run].
  transitions_.insert(at, std::move(t));
  return true;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  for (size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return int(i);
  return -1;
}

// With repeated names the first one added is found.
int AnimatorController::StateIndex(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return int(i);
  return -1;
}

// Searches by the clip's own name, not the state's; the clip remains owned by its state.
const AnimationClip* AnimatorController::FindClip(std::string_view name) const {
  for (const State& s : states_)
    if (s.clip && s.clip->name == name) return s.clip.get();
  return nullptr;
}

}  // namespace eng
