// A second skeletal character that can run to a point and kick.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/shell/live_instance.h"

namespace eng {
class SkeletonAnimation;
}

class CharacterController final : public eng::Component {
 public:
  static CharacterController* Instance() { return LiveInstance<CharacterController>::Get(); }

  eng::Handle<eng::SkeletonAnimation> skeleton;  // on the same object, found when created

  void MoveToBall(eng::Vec3 point, float time);
  void Shot() {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
  LiveInstance<CharacterController> live_{this};
};
