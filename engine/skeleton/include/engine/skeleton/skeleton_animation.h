// A skeletal character: a skeleton drawn as a SkeletonRenderer and posed every frame by its
// animation state on scaled time. Each frame it advances the state, poses the skeleton, then
// delivers the state's events; a pose changed by a listener, or by another component later in
// the frame, is redone before drawing.
#pragma once

#include <memory>

#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton_renderer.h"

namespace eng {

class SkeletonAnimation : public SkeletonRenderer {
 public:
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  // A new skeleton and a new, empty animation state (its listeners are dropped).
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data) override;
  AnimationState& state() { return *state_; }

  float timeScale = 1;  // on top of the game's time scale

  // Poses the skeleton from the state now.
  void UpdatePose();

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  std::unique_ptr<AnimationState> state_;
  unsigned posed_changes_ = 0;
};

}  // namespace eng
