// Canvases: the roots UI is drawn from. A screen-space overlay canvas covers the screen, its
// size in canvas units being the screen's pixels over its scale factor (set by a CanvasScaler
// when there is one); its world space is the screen in pixels, origin bottom left. A
// world-space canvas is placed in the world by its RectTransform and drawn through its camera.
//
// Canvases draw after the scene's cameras: world-space canvases first, then overlay
// canvases, each group by sorting order (higher on top), ties in creation order. A canvas
// inside another canvas is drawn as part of it.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_behaviour.h"

namespace eng {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas final : public UiBehaviour {
 public:
  Canvas();

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  Handle<Camera> worldCamera;  // world space: null draws through Camera::main()
  // Screen pixels per canvas unit of an overlay canvas; a CanvasScaler on the canvas sets it.
  float scaleFactor = 1;

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The camera a world-space canvas is seen through; null for an overlay canvas.
  Camera* eventCamera() const;
  // Canvas world space to drawing pixels (origin top left, y down).
  Transform::Matrix ViewMatrix() const;
  // Screen pixels per canvas unit where the canvas is drawn, which texts rasterise at (for a
  // world-space canvas in steps of a quarter octave).
  float pixelScale() const;
  // A screen point (pixels, origin bottom left) in the canvas's world space.
  bool ScreenToWorld(Vec2 screen, Vec3* world) const;

  // Brings this root canvas's rectangles and layout up to date; costs little when nothing
  // changed. Drawing and the event system do it before they look at the rectangles.
  void UpdateLayout();
  static void ForceUpdateCanvases();
  // An overlay root canvas covers the screen: size, scale and place its rectangle so.
  void PlaceOnScreen();

  // Enabled root canvases in drawing order (refreshed on each call).
  static const std::vector<Canvas*>& drawOrder();

  uint32_t creationSerial() const { return serial_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint32_t serial_;
  bool placing_ = false;
};

}  // namespace eng
