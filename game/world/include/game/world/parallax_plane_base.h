// One horizontal scenery plane: a row of tiles under a group that the background shifts by
// its own factor, the leftmost tile jumping to the right end once it has left the screen.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class ParallaxPlaneBase : public eng::Component {
 public:
  // The plane's shift factor: 1 moves with the scroll, 0 stands still.
  float parallaxFactor = 2;
  // The largest height of the plane above its base height (world units).
  float y_max_shift = 0;
  // Added to the tile width to get the spacing; negative values overlap the tiles.
  float Overlap = -0.1f;
  // Spacing between neighbouring tiles, in the plane's local units.
  float TileSpacing = 0;
  // Index of the leftmost tile.
  int LeftmostTile = 0;
  // World x left of which the leftmost tile wraps.
  float LeftBound = 0;
  // Half the camera's visible width (world units).
  float ScreenHalfWidth = 0;
  // Offset of the plane's group from the background's reference point.
  eng::Vec2 Offset;
  // The parent of the tiles: the plane moves this.
  eng::Handle<eng::GameObject> BackgroundGroup;
  // The tiles, left to right.
  std::vector<eng::Handle<eng::GameObject>> Tiles;

  // Lays the row out at the reference point `CamPos` for a screen `screen_half_width` wide on
  // each side of it.
  void Init(eng::Vec3 CamPos, float screen_half_width);
  // Moves the plane for a scroll of `shift` (only x > 0 moves it), holding its height from the
  // reference point `CamPos`; `max_parallax` is the factor that keeps a plane at its base height.
  void MoveBackground(eng::Vec2 shift, eng::Vec3 CamPos, float max_parallax);
  // Wraps the leftmost tile once it is half a tile beyond the screen's left edge at `cam_pos`.
  void RepositionBackground(float cam_pos);

  virtual void ExtraInit() {}
  virtual void ExtraElementInit(int i) { (void)i; }
  virtual void ExtraProcess(eng::Vec3 cam_pos) { (void)cam_pos; }
  // The tile at LeftmostTile has just wrapped to the right end.
  virtual void OnTileWrapped() {}
  virtual void Release() {}
};
