// Small builders shared by the scene content: interface rectangles, texts and canvases, and
// the game's world-space sprites and buttons.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/text.h"
#include "game/shell/button_controller.h"

namespace eng {
class Button;
class Camera;
class GameObject;
class Image;
class RectTransform;
class SpriteRenderer;
class Transform;
}  // namespace eng

namespace app::ui {

constexpr eng::Color kInk{0.17f, 0.13f, 0.21f, 1};  // the art's outline colour

// A screen-space canvas scaled from a 1920 x 1080 reference by the screen's height.
eng::RectTransform* OverlayCanvas(const char* name, eng::Transform* parent, int sorting_order);
// A world-space canvas over the view of `camera` (orthographic, centred): 1080 units high, as
// the overlay canvases are, and as wide as the view.
eng::RectTransform* CameraCanvas(const char* name, eng::Transform* parent, eng::Camera& camera);

// A child rectangle anchored at `anchor` of its parent, with the same pivot.
eng::RectTransform* Place(const char* name, eng::Transform* parent, eng::Vec2 anchor,
                          eng::Vec2 position, eng::Vec2 size);
// A child rectangle filling its parent.
eng::RectTransform* Fill(const char* name, eng::Transform* parent);
eng::Text* AddText(eng::RectTransform* rt, const std::string& text, int size, eng::Color color,
                   eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);
// A text showing `key` of the game's text table in the current language.
eng::Text* AddLocalizedText(eng::RectTransform* rt, std::string_view key, int size,
                            eng::Color color,
                            eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter);
// A dark outline under a light text, as the game's captions have.
void AddOutline(eng::Text* text, float distance = 3);
eng::Image* AddImage(eng::RectTransform* rt, std::string_view sprite_path);
// A button on `face`'s object that shows `<art>_down.svg` while pressed (the face shows the up
// look).
eng::Button* AddPressedLook(eng::Image* face, std::string_view art);
// The game's button "art/ui/buttons/button_<look>", placed at `at` from the parent's middle.
eng::Button* LookButton(const char* name, eng::Transform* parent, std::string_view look,
                        eng::Vec2 at, eng::Vec2 size);

// World sprites: art in world units (100 art units per world unit).
eng::SpriteRenderer* WorldSprite(const char* name, eng::Transform* parent, std::string_view path,
                                 eng::Vec3 position, const char* sorting_layer, int order,
                                 float scale = 1);
// Interface art (canvas pixels of a 1080-pixel-high reference) drawn in the world: one world
// unit is 108 reference pixels on the 10-unit-high screen.
constexpr float kUiArtScale = 100.f / 108.f;

// A game button in the world on object layer `layer`: up and down looks from
// "art/ui/buttons/button_<look>_up.svg" and "_down.svg", a box collider over the look.
ButtonController* WorldButton(const char* name, eng::Transform* parent,
                              ButtonController::Button type, std::string_view look,
                              eng::Vec3 position, int layer, const char* sorting_layer, int order);
// The same button as a radio button with the second look for its off state.
ButtonController* WorldRadioButton(const char* name, eng::Transform* parent,
                                   ButtonController::Button type, std::string_view on_look,
                                   std::string_view off_look, eng::Vec3 position, int layer,
                                   const char* sorting_layer, int order);

}  // namespace app::ui
