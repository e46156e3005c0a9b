/*
 * Builds UI objects in code, from whole canvases down to labels, buttons, toggles, scroll views
 * and input fields. The short AddObject creates an object with its rect under a parent, the longer
 * one also lays it out, and the control builders put their components on top of these.
 * Constructing an instance adds a root that fills a canvas and is kept in baseObject and baseTran,
 * while the Add methods work on the parent they are given. Labels go through AddText and so share
 * its font, colour and alignment.
 */
#include "framework/ui/canvas_constructor.h"

#include "engine/text/font_chain.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/core/service_container.h"

namespace Tesk {
namespace {
constexpr eng::Color kControlColor(190 / 255.f, 200 / 255.f, 200 / 255.f, 1);

// Adds a rect only when the object lacks one, so an existing layout is kept.
eng::RectTransform* RectOf(eng::GameObject* go) {
  auto* rt = go->GetComponent<eng::RectTransform>();
  return rt ? rt : go->AddComponent<eng::RectTransform>();
}

// A text filling `parent`.
eng::Text* FillingText(eng::Transform* parent, std::string_view label) {
  // Anchors from corner to corner tie the text to the parent, so it resizes with it.
  eng::Text* text = CanvasConstructor::AddText(parent, eng::Vec2{0, 0}, eng::Vec2{1, 1});
  text->text = std::string(label);
  return text;
}
}  // namespace

const eng::FontChain* CanvasConstructor::defaultFont() { return &eng::FontChain::Default(); }

eng::Canvas* CanvasConstructor::CreateCanvas(std::string_view nameObj, eng::RenderMode renderMode,
                                             eng::RectTransform** rectTransform) {
  eng::GameObject* go = eng::GameObject::Create(nameObj);
  eng::RectTransform* rt = go->AddComponent<eng::RectTransform>();
  auto* canvas = go->AddComponent<eng::Canvas>();
  canvas->renderMode = renderMode;
  go->AddComponent<eng::GraphicRaycaster>();
  auto* scaler = go->AddComponent<eng::CanvasScaler>();
  scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
  scaler->screenMatchMode = eng::ScreenMatchMode::Expand;
  // Controls get pointer input through an event system, so creating a canvas also makes sure that
  // one exists.
  CreateEventSystemIfNotExist();
  if (rectTransform) *rectTransform = rt;
  return canvas;
}

eng::RectTransform* CanvasConstructor::CreateCanvas(std::string_view nameObj,
                                                    eng::RenderMode renderMode, int sortingOrder) {
  eng::RectTransform* rt = nullptr;
  CreateCanvas(nameObj, renderMode, &rt)->sortingOrder = sortingOrder;
  return rt;
}

eng::RectTransform* CanvasConstructor::CreateSimpleCanvas() {
  // The order of -500 keeps this canvas beneath those with a higher sorting order.
  eng::RectTransform* rt = CreateCanvas("SimpleCanvas", eng::RenderMode::ScreenSpaceOverlay, -500);
  rt->gameObject()->GetComponent<eng::CanvasScaler>()->referenceResolution = {700, 700};
  return rt;
}

void CanvasConstructor::CreateEventSystemIfNotExist() {
  // A current event system is kept, so this can be called for each new canvas.
  if (eng::EventSystem::current()) return;
  // The engine's event system reads the touches itself, so it needs no input module.
  eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
}

CanvasConstructor::CanvasConstructor(std::string_view nameObj, eng::RectTransform* canvasRect) {
  baseObject = AddObject(nameObj, &canvasRect->transform(), &baseTran);
  // With anchors at opposite corners the size is that of the canvas plus sizeDelta, so zero makes
  // the root fill it exactly.
  baseTran->set_sizeDelta({0, 0});
  baseTran->SetAnchors({0, 0}, {1, 1});
}

// ServiceContainer::canvas() must yield a canvas by now, since its result is dereferenced at once.
CanvasConstructor::CanvasConstructor(std::string_view nameObj)
    : CanvasConstructor(nameObj, RectOf(ServiceContainer::canvas()->gameObject())) {}

eng::GameObject* CanvasConstructor::AddObject(std::string_view name, eng::Transform* parent,
                                              eng::RectTransform** rectTran) {
  eng::GameObject* go = eng::GameObject::Create(name);
  eng::RectTransform* rt = go->AddComponent<eng::RectTransform>();
  // Passing false keeps the local values, so the object takes on the parent's scale and does not
  // compensate for it.
  go->transform().SetParent(parent, false);
  if (rectTran) *rectTran = rt;
  return go;
}

eng::GameObject* CanvasConstructor::AddObject(std::string_view name, eng::Transform* parent,
                                              eng::RectTransform** rectTran, Anchors anchor,
                                              eng::Rect rect, float pivotX, float pivotY) {
  eng::RectTransform* rt = nullptr;
  eng::GameObject* go = AddObject(name, parent, &rt);
  // anchoredPosition is the pivot's offset from the anchors, so pivot and anchors are settled
  // before it.
  rt->set_pivot({pivotX, pivotY});
  rt->SetAnchors({anchor.minX, anchor.minY}, {anchor.maxX, anchor.maxY});
  rt->set_anchoredPosition({rect.x, rect.y});
  // Width and height are added to the anchored area: between stretched anchors a width of 0 means
  // as wide as the parent.
  rt->set_sizeDelta({rect.width, rect.height});
  if (rectTran) *rectTran = rt;
  return go;
}

eng::GameObject* CanvasConstructor::AddObject(std::string_view name, eng::Transform* parent,
                                              Anchors anchor, eng::Rect rect, float pivotX,
                                              float pivotY) {
  return AddObject(name, parent, nullptr, anchor, rect, pivotX, pivotY);
}

eng::Text* CanvasConstructor::AddText(eng::Transform* parent, Anchors anchor, eng::Rect rect,
                                      float pivotX, float pivotY) {
  auto* text = AddObject("Text", parent, anchor, rect, pivotX, pivotY)->AddComponent<eng::Text>();
  text->font = defaultFont();
  // The font size adapts to the rect, so callers only choose the box.
  text->resizeTextForBestFit = true;
  text->color = eng::Color(0, 0, 0, 1);
  text->alignment = eng::TextAnchor::MiddleCenter;
  return text;
}

eng::Text* CanvasConstructor::AddText(eng::Transform* parent, eng::Vec2 anchorMin,
                                      eng::Vec2 anchorMax, float height) {
  // Position and width stay 0, so the anchors alone set the horizontal extent, and height adds to
  // their vertical span.
  return AddText(parent, {anchorMin.x, anchorMin.y, anchorMax.x, anchorMax.y}, {0, 0, 0, height});
}

eng::Text* CanvasConstructor::AddText(std::string_view label, eng::Transform* parent, float height,
                                      float positionY) {
  // Hangs from the parent's top edge with positionY counted downwards: positionY 40 and height 30
  // cover the band from 40 to 70 below the top.
  eng::Text* text = AddText(parent, {0, 1, 1, 1}, {0, -positionY, 0, height}, 0.5f, 1);
  text->text = std::string(label);
  return text;
}

eng::RectTransform* CanvasConstructor::AddHorizontal(eng::Transform* parent, float height,
                                                     float positionY) {
  eng::RectTransform* rt = AddHorizontal(parent);
  // Uses the same top-edge layout as the labelled AddText, so rows and labels can be stacked with
  // one running positionY.
  rt->set_pivot({0.5f, 1});
  rt->SetAnchors({0, 1}, {1, 1});
  rt->set_anchoredPosition({0, -positionY});
  rt->set_sizeDelta({0, height});
  return rt;
}

eng::RectTransform* CanvasConstructor::AddHorizontal(eng::Transform* parent) {
  eng::RectTransform* rt = nullptr;
  auto* row = AddObject("Horizontal", parent, &rt)->AddComponent<eng::HorizontalLayoutGroup>();
  row->spacing = 10;
  row->padding = {5, 5, 5, 5};
  return rt;
}

eng::RectTransform* CanvasConstructor::AddVertical(eng::Transform* parent) {
  eng::RectTransform* rt = nullptr;
  AddObject("Vertical", parent, &rt)->AddComponent<eng::VerticalLayoutGroup>();
  return rt;
}

eng::Button* CanvasConstructor::AddButton(eng::Transform* parent, std::string_view label,
                                          std::function<void()> onClick) {
  eng::GameObject* go = AddObject("Button", parent, nullptr);
  go->AddComponent<eng::Image>()->color = kControlColor;
  auto* button = go->AddComponent<eng::Button>();
  // An empty function is not added, so a button can be made without a handler.
  if (onClick) button->onClick.Add(std::move(onClick));
  FillingText(&go->transform(), label);
  return button;
}

eng::Toggle* CanvasConstructor::AddToggle(eng::Transform* parent, std::string_view label, bool isOn,
                                          ChangeToggle::Handler onChange) {
  eng::GameObject* go = AddObject("Toggle", parent, nullptr);
  go->AddComponent<eng::Image>()->color = kControlColor;
  auto* toggle = go->AddComponent<eng::Toggle>();
  eng::RectTransform* flag_rect = nullptr;
  AddObject("Flag", &go->transform(), &flag_rect);
  // Zero delta makes the flag fill exactly the half that its anchors span; ChangeToggle::Change
  // moves those anchors.
  flag_rect->set_sizeDelta({0, 0});
  auto* flag = flag_rect->gameObject()->AddComponent<eng::Image>();

  auto* state = go->AddComponent<ChangeToggle>();
  state->background = flag;
  // Created after the flag, the label is a later sibling and is drawn over it.
  state->label = FillingText(&go->transform(), label);
  state->toggle = toggle;
  toggle->targetGraphic = flag;
  // Set silently and before the listener exists, so the initial state is applied once, by the
  // direct Change call below.
  toggle->SetIsOnWithoutNotify(isOn);
  // The callback may outlive the ChangeToggle; the handle then gives null and the call does
  // nothing.
  eng::Handle<ChangeToggle> handle = state;
  toggle->onValueChanged.Add([handle](bool on) {
    if (ChangeToggle* s = handle.get()) s->Change(on);
  });
  // The caller hears only the changes that follow, not the initial state.
  state->Change(isOn);
  if (onChange) state->OnChangeEvent.Add(onChange);
  return toggle;
}

eng::RectTransform* CanvasConstructor::AddRectView(eng::Transform* parent, float contentHeight,
                                                   eng::RectTransform** viewTran) {
  eng::RectTransform* view = nullptr;
  eng::GameObject* go = AddObject("RectView", parent, &view);
  view->set_pivot({0.5f, 1});
  auto* scroll = go->AddComponent<eng::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  // The view is its own viewport, and the image and mask on the same object clip the content to
  // it.
  scroll->viewport = view;
  go->AddComponent<eng::Image>()->color = eng::Color(0.8f, 0.8f, 0.8f, 0.3f);
  go->AddComponent<eng::Mask>();

  eng::RectTransform* content = nullptr;
  // Content is as wide as the view and hangs from its top: with contentHeight 900 in a view 400
  // high, 500 units can be scrolled.
  AddObject("Content", &go->transform(), &content, {0, 1, 1, 1}, {0, 0, 0, contentHeight}, 0.5f, 1);
  scroll->content = content;
  // Children belong in the returned content; the view is handed out separately so that the caller
  // can place it.
  if (viewTran) *viewTran = view;
  return content;
}

eng::InputField* CanvasConstructor::AddInputField(eng::Transform* parent) {
  eng::GameObject* go = AddObject("InputField", parent, nullptr);
  go->AddComponent<eng::Image>();
  auto* field = go->AddComponent<eng::InputField>();
  eng::Text* text = FillingText(&go->transform(), "");
  // Typed markup must appear as plain characters.
  text->supportRichText = false;
  field->textComponent = text;
  return field;
}

}  // namespace Tesk
