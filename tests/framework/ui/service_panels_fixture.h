// Small "WarningPanel" and "ServiceMessage" templates of the shape the panels expect (a
// backdrop that takes clicks, a body, optional parts that start hidden), on the test screen.
#pragma once

#include "engine/core/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "framework/core/service_container.h"
#include "framework/ui/service_message.h"
#include "framework/ui/warning_panel.h"
#include "ui_framework_fixture.h"

namespace test {

// The class registers no template by itself. A derived fixture or a test calls the Register method
// it needs before the first Show, and a fixture that calls neither gets the bare panel without a
// template. Taps go through screen pixels, so a part has to be on the canvas before it can be
// pressed.
class ServicePanelsTest : public FrameworkUiTest {
 protected:
  // Anchors and pivot keep their defaults, so positions count from the parent's middle with y
  // upwards: the title at y 120, 60 high, spans 90 to 150 and ends at the top edge of the 300 high
  // body.
  static eng::RectTransform* Part(const char* name, eng::Transform* parent, eng::Vec2 position,
                                  eng::Vec2 size) {
    auto* rt = eng::GameObject::Create(name, parent)->AddComponent<eng::RectTransform>();
    rt->set_anchoredPosition(position);
    rt->set_sizeDelta(size);
    return rt;
  }

  // Canvas units of the service canvas (800 x 600 kept on screen): the body is 400 x 300 in
  // the middle, the image at its top, the buttons at its foot.
  static void RegisterWarningPanel() {
    // The builder captures nothing, so it can be stored and run long after this method has
    // returned. The inner lambdas capture by reference, which is fine because they are used only
    // while the builder runs.
    eng::Templates::Register(Tesk::WarningPanel::template_path, [](eng::Transform* parent) {
      auto* go = eng::GameObject::Create("WarningPanel", parent);
      go->AddComponent<eng::RectTransform>()->Stretch();
      go->AddComponent<eng::Image>()->color = {0, 0, 0, 0.5f};
      auto* panel = go->AddComponent<Tesk::WarningPanel>();
      eng::RectTransform* body = Part("Panel", &go->transform(), {0, 0}, {400, 300});
      // Gives the body a graphic of its own for touches to land on, so that a tap on it is not
      // taken as one on the backdrop.
      body->gameObject()->AddComponent<eng::Image>();
      panel->panel = body;
      auto text = [&](const char* name, eng::Vec2 at) {
        eng::RectTransform* rt = Part(name, &body->transform(), at, {380, 60});
        rt->gameObject()->SetActive(false);
        return rt->gameObject()->AddComponent<eng::Text>();
      };
      panel->title_text = text("Title", {0, 120});
      panel->warning_text = text("Message", {0, 0});
      eng::RectTransform* picture = Part("Image", &body->transform(), {0, 80}, {100, 100});
      panel->image = picture->gameObject()->AddComponent<eng::Image>();
      picture->gameObject()->SetActive(false);
      eng::RectTransform* ring = Part("Indicator", &body->transform(), {0, 40}, {60, 60});
      panel->process_indicator = ring->gameObject()->AddComponent<eng::Image>();
      // The ring spans y 10 to 70 and is created after the picture, which spans 30 to 130. Where
      // they overlap a visible ring would otherwise take the picture's touches.
      panel->process_indicator->raycastTarget = false;
      ring->gameObject()->SetActive(false);
      // The caption comes back through the reference, so one call fills two fields of the panel.
      // With x at -100 and 100 and a width of 150, the buttons cover -175 to -25 and 25 to 175,
      // inside the body's 200 on each side.
      auto button = [&](const char* name, float x, eng::Handle<eng::Text>& caption) {
        eng::RectTransform* rt = Part(name, &body->transform(), {x, -110}, {150, 60});
        rt->gameObject()->AddComponent<eng::Image>();
        caption = Part("Caption", &rt->transform(), {}, {150, 60})
                      ->gameObject()
                      ->AddComponent<eng::Text>();
        rt->gameObject()->SetActive(false);
        return rt->gameObject()->AddComponent<eng::Button>();
      };
      panel->accept_button = button("Accept", -100, panel->accept_caption);
      panel->cancel_button = button("Cancel", 100, panel->cancel_caption);
      // Spans y -70 to -30, right under the message, which ends at -30, and 10 above the buttons,
      // which begin at -80.
      eng::RectTransform* box = Part("Toggle", &body->transform(), {0, -50}, {380, 40});
      box->gameObject()->AddComponent<eng::Image>();
      panel->toggle_text = Part("Caption", &box->transform(), {}, {380, 40})
                               ->gameObject()
                               ->AddComponent<eng::Text>();
      panel->toggle = box->gameObject()->AddComponent<eng::Toggle>();
      box->gameObject()->SetActive(false);
      return go;
    });
  }

  static void RegisterServiceMessage() {
    eng::Templates::Register(Tesk::ServiceMessage::template_path, [](eng::Transform* parent) {
      auto* go = eng::GameObject::Create("ServiceMessage", parent);
      auto* rt = go->AddComponent<eng::RectTransform>();
      // Anchors and pivot at the bottom middle make a 600 x 40 strip that stands on the lower edge
      // of the parent.
      rt->SetAnchors({0.5f, 0}, {0.5f, 0});
      rt->set_pivot({0.5f, 0});
      rt->set_sizeDelta({600, 40});
      auto* text = go->AddComponent<eng::Text>();
      text->raycastTarget = false;
      go->AddComponent<Tesk::ServiceMessage>()->message = text;
      return go;
    });
  }

  // Screen pixels (origin bottom left) of the middle of a rectangle on an overlay canvas.
  static eng::Vec2 ScreenCentre(const eng::Component* part) {
    // Brings the layout up to date first, so a part created or moved in this frame is measured
    // where it will be drawn. Corners 0 and 2 are opposite: (100, 50) and (300, 110) give (200,
    // 80).
    eng::Canvas::ForceUpdateCanvases();
    eng::Vec3 c[4];
    part->GetComponent<eng::RectTransform>()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  void TapOn(const eng::Component* part) {
    eng::Vec2 at = ScreenCentre(part);
    Tap(at.x, at.y);
  }
  // The backdrop beside the body.
  void TapBackdrop() { Tap(4, 4); }

  static eng::Transform* serviceCanvas() { return Tesk::ServiceContainer::canvas(); }
};

}  // namespace test
