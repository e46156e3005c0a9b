/*
 * Fits an orthographic camera to a design resolution: Start takes the aspect of the main camera's
 * pixels, and Apply sets the view size, and for some policies the aspect, by the chosen policy.
 */
#include "game/world/multi_scale_camera.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"

void MultiScaleCamera::Apply(eng::Camera& camera, float screen_aspect) const {
  if (desiredHeight <= 0 || pixelsToUnits <= 0 || screen_aspect <= 0) {
    eng::log::Warning("MultiScaleCamera: no design resolution or screen; the camera is kept");
    return;
  }
  const float s = screen_aspect;
  const float d = desiredWidth / desiredHeight;
  // Half the design height in world units, as orthographicSize expects: 1080 pixels at 100 per
  // unit give 5.4.
  const float b = desiredHeight * 0.5f / pixelsToUnits;
  switch (scalePolicy) {
    case ScalePolicy::SHOW_ALL:
      return;
    case ScalePolicy::EXACT_FIT:
      camera.set_aspect(d);
      camera.orthographicSize = s < d ? b : b * d / s;
      return;
    case ScalePolicy::FIXED_WIDTH:
      // Keeps the visible width constant: for a 1920 by 1080 design on a screen of aspect 2 the
      // size is 4.8, and 4.8 * 2 is again the design's half width of 9.6.
      camera.orthographicSize = b * d / s;
      return;
    case ScalePolicy::FIXED_HEIGHT:
      camera.orthographicSize = b;
      return;
    case ScalePolicy::NO_BORDER:
      camera.orthographicSize = s < d ? b : b * d / s;
      return;
    case ScalePolicy::STRETCH:
      camera.set_aspect(d);
      camera.orthographicSize = b;
      return;
  }
  camera.orthographicSize = 0;
}

void MultiScaleCamera::Start() {
  eng::Camera* camera = eng::Camera::main();
  if (!camera || camera->pixelHeight() <= 0) return;
  Apply(*camera, float(camera->pixelWidth()) / float(camera->pixelHeight()));
}
