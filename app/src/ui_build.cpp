/*
 * Makes the building blocks of the interface: canvases, anchored boxes, texts, images and buttons,
 * both on a canvas and as sprites in the world. Canvas helpers work in steps: one creates a box,
 * and others add a text, a picture or a button to that box's object. World buttons share one
 * builder that takes a list of looks, whose order carries meaning. What a click does is left to
 * the caller or to the button's type.
 */
#include "ui_build.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/sound_table.h"
#include "game/shell/ui_text_localization.h"

namespace app::ui {

// The height is what counts: both kinds of canvas are 1080 units high, and their width follows the
// aspect of the screen or camera.
constexpr eng::Vec2 kReference{1920, 1080};

eng::RectTransform* OverlayCanvas(const char* name, eng::Transform* parent, int sorting_order) {
  auto* go = eng::GameObject::Create(name, parent);
  auto* rt = go->AddComponent<eng::RectTransform>();
  auto* canvas = go->AddComponent<eng::Canvas>();
  canvas->sortingOrder = sorting_order;
  auto* scaler = go->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = kReference;
  // A match of 1 scales by height alone. A 1280 by 960 screen is then 1440 by 1080 units, so a
  // layout has to allow for a changing width but never for a changing height.
  scaler->matchWidthOrHeight = 1;
  go->AddComponent<eng::GraphicRaycaster>();
  return rt;
}

// Size, place and scale are taken from the camera once, so set its orthographic size and aspect
// before the call. A camera that moves later leaves the canvas behind unless the parent moves with
// it.
eng::RectTransform* CameraCanvas(const char* name, eng::Transform* parent, eng::Camera& camera) {
  auto* go = eng::GameObject::Create(name, parent);
  auto* rt = go->AddComponent<eng::RectTransform>();
  auto* canvas = go->AddComponent<eng::Canvas>();
  canvas->renderMode = eng::RenderMode::WorldSpace;
  canvas->worldCamera = &camera;
  go->AddComponent<eng::GraphicRaycaster>();
  // As high as the reference and as wide as the view, so that what is anchored to an edge of
  // the canvas stays at that edge of the screen at every aspect, as on the overlay canvases.
  float units_per_pixel = 2 * camera.orthographicSize / kReference.y;
  // With an orthographic size of 5 one unit is 10 / 1080, about 0.0093 of a world unit, so 1080
  // units span the 10 world units the camera sees. At an aspect of 2 the canvas is 2160 units
  // wide.
  rt->set_sizeDelta({kReference.y * camera.aspect(), kReference.y});
  rt->set_pivot({0.5f, 0.5f});
  eng::Vec3 at = camera.transform().position();
  go->transform().SetPosition({at.x, at.y, 0});
  // This scale is local, unlike the position above, so the canvas fits the view only under a
  // parent of scale 1.
  go->transform().SetLocalScale({units_per_pixel, units_per_pixel, 1});
  return rt;
}

// One point serves as both anchor and pivot, so the box's own matching point is what gets placed.
// With anchor (1, 0) and position (-100, 100), the box's lower right corner lies 100 units in from
// the parent's lower right corner.
eng::RectTransform* Place(const char* name, eng::Transform* parent, eng::Vec2 anchor,
                          eng::Vec2 position, eng::Vec2 size) {
  auto* rt = eng::GameObject::Create(name, parent)->AddComponent<eng::RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->set_pivot(anchor);
  rt->set_anchoredPosition(position);
  // The two anchors coincide, so the size delta is the actual size of the box.
  rt->set_sizeDelta(size);
  return rt;
}

eng::RectTransform* Fill(const char* name, eng::Transform* parent) {
  auto* rt = eng::GameObject::Create(name, parent)->AddComponent<eng::RectTransform>();
  rt->Stretch();
  return rt;
}

eng::Text* AddText(eng::RectTransform* rt, const std::string& text, int size, eng::Color color,
                   eng::TextAnchor alignment) {
  auto* t = rt->gameObject()->AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = alignment;
  // Lets a press pass through to the control under the text, so a label on a button doesn't block
  // it.
  t->raycastTarget = false;
  return t;
}

eng::Text* AddLocalizedText(eng::RectTransform* rt, std::string_view key, int size,
                            eng::Color color, eng::TextAnchor alignment) {
  // The key itself is the text until the localization component replaces it.
  eng::Text* t = AddText(rt, std::string(key), size, color, alignment);
  rt->gameObject()->AddComponent<UITextLocalization>()->localization_key = std::string(key);
  return t;
}

void AddOutline(eng::Text* text, float distance) {
  auto* outline = text->gameObject()->AddComponent<eng::Outline>();
  outline->effectColor = kInk;
  // The vertical part is negated because y points up: a positive distance goes right and down.
  outline->effectDistance = {distance, -distance};
}

eng::Image* AddImage(eng::RectTransform* rt, std::string_view sprite_path) {
  auto* image = rt->gameObject()->AddComponent<eng::Image>();
  image->sprite = eng::Sprites::Load(sprite_path);
  // Pictures ignore the pointer by default; one that is to be pressed must have this turned back
  // on, as LookButton does.
  image->raycastTarget = false;
  return image;
}

// The art path comes without its ending: "art/ui/buttons/button_buy" gives the pressed picture
// "art/ui/buttons/button_buy_down.svg". The up picture has to be on the face already, and the face
// must be a raycast target for presses to arrive.
eng::Button* AddPressedLook(eng::Image* face, std::string_view art) {
  auto* button = face->gameObject()->AddComponent<eng::Button>();
  button->transition = eng::Transition::SpriteSwap;
  button->spriteState.pressedSprite = eng::Sprites::Load(std::string(art) + "_down.svg");
  button->targetGraphic = face;
  return button;
}

// The pivot is the centre and stays so if a caller changes the anchors later. A button 130 wide,
// anchored to a corner and moved 100 in from it, therefore has its edges 35 from the sides.
eng::Button* LookButton(const char* name, eng::Transform* parent, std::string_view look,
                        eng::Vec2 at, eng::Vec2 size) {
  eng::RectTransform* rt = Place(name, parent, {0.5f, 0.5f}, at, size);
  const std::string art = "art/ui/buttons/button_" + std::string(look);
  eng::Image* face = AddImage(rt, art + "_up.svg");
  face->raycastTarget = true;
  return AddPressedLook(face, art);
}

eng::SpriteRenderer* WorldSprite(const char* name, eng::Transform* parent, std::string_view path,
                                 eng::Vec3 position, const char* sorting_layer, int order,
                                 float scale) {
  auto* go = eng::GameObject::Create(name, parent);
  go->transform().SetLocalPosition(position);
  go->transform().SetLocalScale({scale, scale, 1});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::Sprites::Load(path);
  sr->set_sortingLayerName(sorting_layer);
  sr->sortingOrder = order;
  return sr;
}

namespace {

std::string ButtonArt(std::string_view look, const char* state) {
  return "art/ui/buttons/button_" + std::string(look) + "_" + state + ".svg";
}

// Needs at least one look, as the first is shown at the start and sizes the box. The physics layer
// and the sorting layer are separate settings: one is for the object, the other only for drawing.
ButtonController* MakeButton(const char* name, eng::Transform* parent,
                             ButtonController::Button type, std::vector<const eng::Sprite*> looks,
                             eng::Vec3 position, int layer, const char* sorting_layer, int order) {
  auto* go = eng::GameObject::Create(name, parent);
  go->set_layer(layer);
  go->transform().SetLocalPosition(position);
  go->transform().SetLocalScale({kUiArtScale, kUiArtScale, 1});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = looks[0];
  sr->set_sortingLayerName(sorting_layer);
  sr->sortingOrder = order;
  // The box follows the up look's picture, whose pivot need not be its centre.
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  // These bounds are in the sprite's own units, before scaling. The box sits on the same object,
  // so kUiArtScale applies to picture and box alike and must not be multiplied in here.
  eng::Bounds b = looks[0]->localBounds();
  box->set_size({b.size.x, b.size.y});
  box->set_offset({b.center.x, b.center.y});
  auto* button = go->AddComponent<ButtonController>();
  button->type = type;
  // The list is moved away here, so its first look has to be read before this line.
  button->sprites = std::move(looks);
  button->click_sound = Tesk::Audio::SoundTable::Get("Button - Click");
  return button;
}

}  // namespace

ButtonController* WorldButton(const char* name, eng::Transform* parent,
                              ButtonController::Button type, std::string_view look,
                              eng::Vec3 position, int layer, const char* sorting_layer, int order) {
  return MakeButton(
      name, parent, type,
      {eng::Sprites::Load(ButtonArt(look, "up")), eng::Sprites::Load(ButtonArt(look, "down"))},
      position, layer, sorting_layer, order);
}

// The looks go in as on up, on down, off up, off down, and the controller finds them by position,
// so keep this order. The button first shows the on look, and its box keeps the size of that
// picture in the off state too.
ButtonController* WorldRadioButton(const char* name, eng::Transform* parent,
                                   ButtonController::Button type, std::string_view on_look,
                                   std::string_view off_look, eng::Vec3 position, int layer,
                                   const char* sorting_layer, int order) {
  ButtonController* button = MakeButton(
      name, parent, type,
      {eng::Sprites::Load(ButtonArt(on_look, "up")), eng::Sprites::Load(ButtonArt(on_look, "down")),
       eng::Sprites::Load(ButtonArt(off_look, "up")),
       eng::Sprites::Load(ButtonArt(off_look, "down"))},
      position, layer, sorting_layer, order);
  button->radio = true;
  return button;
}

}  // namespace app::ui
