// Plays an AnimatorController on its object: the current state's clip sets the sprite of the
// SpriteRenderer on the same object frame by frame, parameters switch states through the
// controller's transitions, and the clip's events are delivered as it passes them. It steps
// once a frame after the per-frame callbacks, so parameters set there show in the same frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/animator_controller.h"

namespace eng {

class SpriteRenderer;

enum class AnimatorUpdateMode {
  Normal,        // scaled time: stands still while the time scale is 0
  UnscaledTime,  // runs through a pause
};

// A component that receives the animation events of the animator on its object.
class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator final : public Component {
 public:
  float speed = 1;  // times the state's own speed; 0 holds the frame
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  // Called for each event, before the receivers on the object.
  std::function<void(const AnimationEvent&)> onEvent;

  // Starts the controller's default state with the parameters at their defaults.
  void set_controller(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Unknown names (or a parameter of the other type) are logged and change nothing.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);

  // Enters a state at a normalised time of its clip (restarting it when it is the current
  // one). An unknown state is logged and the current one goes on.
  void Play(std::string_view state, float normalized_time = 0);
  std::string_view currentStateName() const;
  bool IsInState(std::string_view state) const;
  // Passes of the current clip so far (1.5: halfway through the second pass).
  float normalizedTime() const;
  int currentFrame() const;  // -1 for a clip without frames

  // Advances by `seconds` of animation time before the speeds apply, as a frame would.
  void Step(float seconds);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  const AnimatorController::State* CurrentState() const;
  int FindParameter(std::string_view name, AnimatorParameterType type, const char* call) const;
  void Enter(int state, float normalized_time);
  bool FireEvents(double from, double to);
  float ClipTime() const;
  bool Deliver(const AnimationEvent& event);
  void TakeTransition();
  void ShowFrame();

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<uint8_t> values_;  // one per parameter
  int state_ = -1;
  double state_time_ = 0;  // seconds into the state, over all its passes
  double entered_at_ = 0;  // state_time_ when the state was entered
  uint32_t entries_ = 0;   // counts state changes, to notice those made by event handlers
  Handle<SpriteRenderer> target_;
};

}  // namespace eng
