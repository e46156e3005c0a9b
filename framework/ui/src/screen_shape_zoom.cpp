/*
 * Adjusts an orthographic camera's size once, at Awake, when the screen's shape differs from the
 * default one. The long side over the short gives the ratio that Match looks up in `aspects`; the
 * entry's type then sets how strongly SizeForAspect corrects the size. No match, or type 0, leaves
 * the camera alone.
 */
#include "framework/ui/screen_shape_zoom.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace Tesk {

float SmartAspectRatio::SizeForAspect(float size, float aspect, float fraction,
                                      float defaultAspect) {
  // Fraction 0 keeps the size, 2 scales it by defaultAspect / aspect, and 1 divides by the mean of
  // both aspects. With size 6, default 2 and aspect 1 the results are 6, 12 and 8.
  return size * defaultAspect / ((defaultAspect - aspect) * (1 - 0.5f * fraction) + aspect);
}

const SmartAspectRatio::Aspect* SmartAspectRatio::Match(const std::vector<Aspect>& aspects,
                                                        float ratio) {
  // Two decimals, the screen's rounded and each entry's cut, so that 19.5:9 meets 13:6.
  float rounded = std::nearbyint(ratio * 100) / 100;
  // The first entry not above the ratio wins, so the list must run from the largest ratio down.
  for (const Aspect& a : aspects) {
    if (a.y == 0) continue;
    float entry = std::trunc(float(a.x) / float(a.y) * 100) / 100;
    if (entry < rounded || eng::mathf::Approximately(entry, rounded)) return &a;
  }
  return nullptr;
}

void SmartAspectRatio::Awake() {
  float w = float(eng::Screen::width()), h = float(eng::Screen::height());
  auto* camera = GetComponent<eng::Camera>();
  if (camera && w > 0 && h > 0 && defaultAspectX > 0 && defaultAspectY > 0) {
    bool landscape = h < w;
    float ratio = landscape ? w / h : h / w;
    float wanted = landscape ? float(defaultAspectX) / float(defaultAspectY)
                             : float(defaultAspectY) / float(defaultAspectX);
    if (!eng::mathf::Approximately(ratio, wanted)) {
      const Aspect* match = Match(aspects, ratio);
      if (match && match->type != 0)
        camera->orthographicSize =
            SizeForAspect(camera->orthographicSize, camera->aspect(), match->type, wanted);
    }
  }
  // Only the component goes, its work being done; the camera's object stays.
  eng::Destroy(this);
}

}  // namespace Tesk
