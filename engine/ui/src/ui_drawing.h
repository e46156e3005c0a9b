// The UI's side of the frame's drawing: canvases drawn after the scene's cameras, and a white
// texture for graphics without a sprite. Internal to the UI layer.
#pragma once

#include <SDL.h>

namespace eng {
class Camera;
class Canvas;
class SpriteBatch;
}  // namespace eng

namespace eng::ui_internal {

// Makes sure the canvases are drawn in the current window's frame.
void EnsureDrawing();
// Layout and text shaping of every canvas, before the frame's drawing, drawn or not.
void PrepareCanvases();
// Draws every root canvas in order onto the current window.
void DrawCanvases();
// The world-space canvases drawn with the pass of `camera`, a camera over the interface.
void DrawCanvasesOfCamera(const Camera& camera);
void DrawCanvas(Canvas& canvas, SpriteBatch& batch);

// A white texture on `renderer` (made once per renderer).
SDL_Texture* WhiteTexture(SDL_Renderer* renderer);

}  // namespace eng::ui_internal
