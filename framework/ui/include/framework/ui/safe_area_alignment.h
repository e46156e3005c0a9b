// Places a world object against an edge or the centre of the safe rectangle (or of the
// camera's view), at an offset in world units.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {
class Camera;
}

namespace Tesk {

enum class SafeVerticalAlignment { None = 0, Top = 1, Center = 2, Bottom = 3 };
enum class SafeHorizontalAlignment { None = 0, Left = 1, Center = 2, Right = 3 };

class SafeAreaAlignment : public eng::Component {
 public:
  bool awakeApply = true;        // align when created; otherwise at the first start
  bool relativeSafeArea = true;  // against the safe rectangle; otherwise the camera's view
  SafeVerticalAlignment vAlign = SafeVerticalAlignment::None;
  SafeHorizontalAlignment hAlign = SafeHorizontalAlignment::None;
  float xOffset = 0, yOffset = 0;  // world units

  void SetAlignment();

  // `current` moved to the edges asked for; an axis with none, and z, stay as they are.
  // Without a camera nothing moves.
  static eng::Vec3 CalculatePosition(eng::Vec3 current, const eng::Camera* mainCamera,
                                     SafeHorizontalAlignment horizontal,
                                     SafeVerticalAlignment vertical, float xOffset, float yOffset,
                                     bool relativeSafeArea);
  // The offsets that keep `position` where it is against the camera's view.
  static eng::Vec2 CalculateOffsetForPosition(eng::Vec3 position, const eng::Camera* mainCamera,
                                              SafeHorizontalAlignment horizontal,
                                              SafeVerticalAlignment vertical);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace Tesk
