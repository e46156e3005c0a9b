// A headless window on the software renderer with an overlay canvas that takes touches, an
// event system, and helpers to touch the screen and read back pixels.
#pragma once

#include "engine/core/input.h"
#include "engine/render/render_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace test {

class UiTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (HasFatalFailure()) return;
    canvas = MakeCanvas("Canvas");
    events = eng::GameObject::Create("EventSystem")->AddComponent<eng::EventSystem>();
  }

  eng::Canvas* MakeCanvas(const char* name, int sorting_order = 0) {
    auto* go = eng::GameObject::Create(name);
    go->AddComponent<eng::RectTransform>();
    auto* c = go->AddComponent<eng::Canvas>();
    c->sortingOrder = sorting_order;
    go->AddComponent<eng::GraphicRaycaster>();
    return c;
  }

  // An object with a RectTransform under `parent`, `size` canvas units at `position` from the
  // parent's centre.
  eng::RectTransform* Node(const char* name, eng::Transform* parent, eng::Vec2 position = {},
                           eng::Vec2 size = {100, 100}) {
    auto* go = eng::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<eng::RectTransform>();
    rt->set_anchoredPosition(position);
    rt->set_sizeDelta(size);
    return rt;
  }

  eng::Image* Box(const char* name, eng::Transform* parent, eng::Vec2 position, eng::Vec2 size,
                  eng::Color color = {1, 1, 1, 1}) {
    auto* img = Node(name, parent, position, size)->gameObject()->AddComponent<eng::Image>();
    img->color = color;
    return img;
  }

  eng::Transform* root() { return &canvas->transform(); }

  // Touches in screen pixels with the origin at the bottom left, each followed by a frame.
  void Down(float x, float y, int finger = 1) {
    eng::Input::PushDown(finger, x, float(kHeight) - y);
    Frames(1);
  }
  void MoveTo(float x, float y, int finger = 1) {
    eng::Input::PushMove(finger, x, float(kHeight) - y);
    Frames(1);
  }
  void Up(float x, float y, int finger = 1) {
    eng::Input::PushUp(finger, x, float(kHeight) - y);
    Frames(1);
  }
  void Tap(float x, float y, int finger = 1) {
    Down(x, y, finger);
    Up(x, y, finger);
  }

  eng::Canvas* canvas = nullptr;
  eng::EventSystem* events = nullptr;
};

}  // namespace test
