// Draws the scene: camera by camera from the lowest depth, each showing the renderers on its
// culling layers in draw order (see RenderOrder), lit by the scene lights.
//
// Renderers that draw the same as in the last frame (see Renderer::DrawSignature) are drawn
// once into a picture, a screen-sized texture, when a run of them in a camera's order covers
// a good part of the screen and stays the same for a few frames; the picture is then laid onto
// the screen in their place until one of them, the lights on them, the camera or the screen
// changes. A capture's drawing neither uses nor makes pictures.
#pragma once

#include <SDL.h>

#include "engine/core/math.h"
#include "engine/render/sprite_batch.h"

namespace eng {
class Camera;
}

namespace eng::SceneRenderer {

// Draws onto the renderer's current target, whose drawing area is width × height pixels.
// Clears to `clear` first unless the first camera clears to its own colour.
void Draw(SDL_Renderer* renderer, int width, int height, Color clear);

// The cameras that draw over the interface, with this frame's renderers; after the drawers.
void DrawOverInterface(SDL_Renderer* renderer, int width, int height);
// Called after each such camera's sprites, for what draws on top of them in the same pass
// (the interface's canvases bound to that camera).
void SetLateCameraDrawer(void (*drawer)(const Camera& camera));

// The batch the scene draws with; drawers after the scene may use it too.
SpriteBatch& batch();

// Whether steady renderers are kept as pictures (they are unless turned off).
void SetKeepsPictures(bool keep);

struct Stats {
  int cameras = 0, renderers = 0, quads = 0, drawCalls = 0;
  int pictures = 0;       // laid onto the screen
  int picturesDrawn = 0;  // drawn afresh, runs that changed
};
const Stats& lastFrame();

}  // namespace eng::SceneRenderer
