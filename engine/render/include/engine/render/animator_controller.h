// The state machine an Animator plays: parameters (bools and triggers), states that each
// play a clip, and transitions between them that wait for parameter conditions and, when
// asked, for the source state to reach a point of its clip. Built once in code and shared by
// every animator that plays it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/animation_clip.h"

namespace eng {

enum class AnimatorParameterType {
  Bool,
  Trigger,  // set until a transition that waits for it is taken (or it is reset)
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;  // a bool must equal it; a trigger is always waited for as set
};

struct AnimatorTransitionDesc {
  std::string from = {};  // empty: from any state
  std::string to = {};
  std::vector<AnimatorCondition> conditions = {};  // all must hold
  // >= 0: not before the source state's normalised time (passes of its clip) reaches it.
  float exitTime = -1;
  bool canTransitionToSelf = false;  // from any state: may restart the state it is in
};

class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    AnimatorParameterType type;
    bool defaultValue;
  };
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed;
  };
  struct Condition {
    int parameter;
    bool value;
  };
  struct Transition {
    int from;  // kAnyState for any
    int to;
    std::vector<Condition> conditions;
    float exitTime;
    bool canTransitionToSelf;
  };
  static constexpr int kAnyState = -1;

  void AddBool(std::string name, bool default_value = false);
  void AddTrigger(std::string name);
  // The first state added is the default one until SetDefaultState.
  void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
  bool SetDefaultState(std::string_view name);
  // Names of states and parameters must exist; a transition naming others is logged and
  // left out (false). Transitions are tried in the order added, those from any state first.
  bool AddTransition(const AnimatorTransitionDesc& desc);

  int ParameterIndex(std::string_view name) const;  // -1 when absent
  int StateIndex(std::string_view name) const;      // -1 when absent
  // The clip of that name played by any state; null when none is.
  const AnimationClip* FindClip(std::string_view name) const;

  const std::vector<Parameter>& parameters() const { return parameters_; }
  const std::vector<State>& states() const { return states_; }
  const std::vector<Transition>& transitions() const { return transitions_; }
  int defaultState() const { return default_state_; }

 private:
  std::vector<Parameter> parameters_;
  std::vector<State> states_;
  std::vector<Transition> transitions_;
  int default_state_ = -1;
};

}  // namespace eng
