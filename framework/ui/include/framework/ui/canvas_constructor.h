// Builds the framework's own small interfaces in code: canvases with one scaling policy, the
// event system they need, and rows, columns, texts, buttons, toggles, scroll views and input
// fields with fixed sizes and colours.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/geometry.h"
#include "engine/ui/canvas.h"
#include "framework/ui/change_toggle.h"

namespace eng {
class Button;
class InputField;
class RectTransform;
class Text;
class Toggle;
class FontChain;
}  // namespace eng

namespace Tesk {

// Anchor min (minX, minY) and anchor max (maxX, maxY) of a rectangle.
struct Anchors {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

class CanvasConstructor {
 public:
  using ChangeToggle = Tesk::ChangeToggle;

  // An object `nameObj` with a canvas in `renderMode`, a raycaster and a scaler that scales
  // with the screen size (expand); makes sure an event system exists.
  static eng::Canvas* CreateCanvas(std::string_view nameObj, eng::RenderMode renderMode,
                                   eng::RectTransform** rectTransform);
  static eng::RectTransform* CreateCanvas(std::string_view nameObj, eng::RenderMode renderMode,
                                          int sortingOrder);
  // "SimpleCanvas": an overlay beneath the scene's canvases, 700 x 700 reference.
  static eng::RectTransform* CreateSimpleCanvas();
  static void CreateEventSystemIfNotExist();

  // A root `nameObj` filling `canvasRect`, or the service canvas.
  CanvasConstructor(std::string_view nameObj, eng::RectTransform* canvasRect);
  explicit CanvasConstructor(std::string_view nameObj);

  eng::GameObject* baseObject = nullptr;
  eng::RectTransform* baseTran = nullptr;

  // An empty object with a rectangle under `parent`, its local placement kept.
  static eng::GameObject* AddObject(std::string_view name, eng::Transform* parent,
                                    eng::RectTransform** rectTran);
  // The same, placed: anchors, anchored position (rect.x, rect.y), size delta and pivot.
  static eng::GameObject* AddObject(std::string_view name, eng::Transform* parent,
                                    eng::RectTransform** rectTran, Anchors anchor, eng::Rect rect,
                                    float pivotX = 0.5f, float pivotY = 0.5f);
  static eng::GameObject* AddObject(std::string_view name, eng::Transform* parent, Anchors anchor,
                                    eng::Rect rect, float pivotX = 0.5f, float pivotY = 0.5f);

  // "Text" in the default font, best fit, black, centred.
  static eng::Text* AddText(eng::Transform* parent, Anchors anchor, eng::Rect rect,
                            float pivotX = 0.5f, float pivotY = 0.5f);
  static eng::Text* AddText(eng::Transform* parent, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                            float height = 0);
  // A full-width line `positionY` below the top of `parent`.
  static eng::Text* AddText(std::string_view label, eng::Transform* parent, float height,
                            float positionY);

  // A row `positionY` below the top of `parent`, `height` high.
  static eng::RectTransform* AddHorizontal(eng::Transform* parent, float height, float positionY);
  static eng::RectTransform* AddHorizontal(eng::Transform* parent);
  static eng::RectTransform* AddVertical(eng::Transform* parent);

  static eng::Button* AddButton(eng::Transform* parent, std::string_view label,
                                std::function<void()> onClick);
  // `onChange` hears the changes after this one; the ChangeToggle is on the toggle's object.
  static eng::Toggle* AddToggle(eng::Transform* parent, std::string_view label, bool isOn,
                                ChangeToggle::Handler onChange);
  // A vertical scroll view; returns its content, `contentHeight` high.
  static eng::RectTransform* AddRectView(eng::Transform* parent, float contentHeight,
                                         eng::RectTransform** viewTran);
  static eng::InputField* AddInputField(eng::Transform* parent);

  // The font of every built text: the engine's default chain.
  static const eng::FontChain* defaultFont();
};

}  // namespace Tesk
