/*
 * Runs a character's frame and compares the state's change count with the one stored at the last
 * pose, so LateUpdate poses again only when a track has changed since.
 */
#include "engine/skeleton/skeleton_animation.h"

#include "engine/core/time.h"

namespace eng {

SkeletonAnimation::SkeletonAnimation()
    : state_(std::make_unique<AnimationState>(skeleton_->sharedData())) {}
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  SkeletonRenderer::SetSkeletonData(std::move(data));
  // Built from the new skeleton's data, because Apply ignores a skeleton whose data is not its
  // own.
  state_ = std::make_unique<AnimationState>(skeleton_->sharedData());
  posed_changes_ = state_->changes();
}

void SkeletonAnimation::UpdatePose() {
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
  posed_changes_ = state_->changes();
}

void SkeletonAnimation::Update() {
  state_->Update(Time::deltaTime() * timeScale);
  UpdatePose();
  state_->DeliverEvents();
}

void SkeletonAnimation::LateUpdate() {
  if (state_->changes() != posed_changes_) UpdatePose();
}

}  // namespace eng
