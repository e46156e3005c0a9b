// A second skeletal character that can run to a point and kick.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {
class SkeletonAnimation;
}

class PersonageController final : public eng::Component {
 public:
  static inline PersonageController* Instance = nullptr;

  PersonageController();
  ~PersonageController() override;

  eng::Handle<eng::SkeletonAnimation> sklt;  // on the same object, found when created

  void MoveToBall(eng::Vec3 point, float time);
  void Shot() {}

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};
