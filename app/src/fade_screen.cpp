#include "fade_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/scenes/loading_indicators.h"
#include "ui_build.h"

namespace app {
namespace {

// The game scene's own cover has this colour, so the curtain opens onto it without a seam.
constexpr eng::Color kCurtain{0.08f, 0.06f, 0.12f, 1};
constexpr eng::Color kTrack{0.23f, 0.25f, 0.3f, 1};  // charcoal
constexpr eng::Color kFill{1.0f, 0.82f, 0.25f, 1};   // yellow
constexpr eng::Color kWhite{1, 1, 1, 1};
// Service canvas units (800 x 600 reference, expanded): a bar low in the middle.
constexpr eng::Vec2 kBarSize{460, 26};
constexpr float kBarLift = 96;
constexpr float kOutline = 5;

eng::Image* Rectangle(eng::RectTransform* rt, eng::Color color) {
  auto* image = rt->gameObject()->AddComponent<eng::Image>();
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// The bar: an ink outline, the charcoal track, and the fill growing from the left.
eng::GameObject* LoadingBar(eng::Transform* curtain) {
  auto* outline = ui::Place("LoadingBar", curtain, {0.5f, 0}, {0, kBarLift},
                            {kBarSize.x + 2 * kOutline, kBarSize.y + 2 * kOutline});
  Rectangle(outline, ui::kInk);
  auto* track = ui::Fill("Track", &outline->transform());
  track->set_sizeDelta({-2 * kOutline, -2 * kOutline});
  Rectangle(track, kTrack);
  auto* fill = ui::Fill("Fill", &track->transform());
  Rectangle(fill, kFill);
  fill->gameObject()->AddComponent<Tesk::SceneManagement::LoadingProgressRect>();
  outline->gameObject()->SetActive(false);
  return outline->gameObject();
}

eng::GameObject* PercentText(eng::Transform* curtain) {
  auto* rt = ui::Place("LoadingPercent", curtain, {0.5f, 0}, {0, kBarLift + 34}, {240, 40});
  eng::Text* text = ui::AddText(rt, "", 26, kWhite);
  ui::AddOutline(text, 2);
  rt->gameObject()->AddComponent<Tesk::SceneManagement::LoadingPercent>();
  rt->gameObject()->SetActive(false);
  return rt->gameObject();
}

}  // namespace

void RegisterFadeScreenTemplate() {
  eng::Templates::Register("FadeScreen", [](eng::Transform* parent) {
    auto* root = ui::Fill("FadeScreen", parent);
    root->gameObject()->AddComponent<eng::CanvasGroup>()->alpha = 0;
    // The curtain takes every touch while it is shown.
    root->gameObject()->AddComponent<eng::Image>()->color = kCurtain;
    LoadingBar(&root->transform());
    PercentText(&root->transform());
    return root->gameObject();
  });
}

void BuildInitScene(eng::Scene&) {
  auto* camera = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
  camera->backgroundColor = kCurtain;
}

}  // namespace app
