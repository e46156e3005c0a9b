/*
 * Builds the sky of a scene once as a tree of objects under one "Sky" object and hands the result
 * to a weather controller that runs it from then on. Backdrop, sun, moon, stars, bolts, flash and
 * weather effects hang under a view object that follows the camera, while clouds and lights sit
 * beside it. The view's size is worked out first, and the sizes and offsets of the view's parts
 * derive from it. The general light is shared by the thunder, the clouds and the weather, so the
 * controllers are bound only after the objects they use exist.
 */
#include "app/sky_layout.h"

#include <string>

#include "app/effects.h"
#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/world/cloud_bobbing.h"
#include "game/world/clouds_controller.h"
#include "game/world/location_manager.h"
#include "game/world/sky_follow_camera.h"
#include "game/world/thunder_controller.h"
#include "game/world/weather_controller.h"
#include "game/world/weather_particles_holder.h"

namespace app {
namespace {

// Scene tuning of the sky, world units at 100 art units a metre.
struct SkyTuning {
  static constexpr eng::Color kSkyBlue{0.62f, 0.85f, 1, 1};  // the clear sky before the tint
  static constexpr float kSunScale = 0.8f;
  static constexpr float kMoonScale = 0.9f;
  // Counts down from the top edge of the view, whereas the weather controller is given a height
  // above the horizon; the conversion is at max_height below.
  static constexpr float kArcTopBelowScreenTop = 1.4f;  // where the bodies culminate
  static constexpr int kCloudLooks = 5;
  static constexpr float kCloudLookScale = 0.55f;        // before the weather's random scale
  static constexpr eng::Vec2 kCloudHeights{0.8f, 4.2f};  // above the camera's centre
  static constexpr float kSecondsBetweenStrikeChances = 1.2f;
  static constexpr float kBoltScale = 0.8f;
  static constexpr float kBoltsBelowScreenTop = 0.2f;
  static constexpr float kFogHeight = 3.5f;
  static constexpr float kDemoHoursPerFrame = 0.02f;
  static constexpr float kDemoWeatherEveryHours = 3;
  static constexpr float kDemoBlendSeconds = 1.5f;
  static constexpr eng::Color kSunlight{1, 0.97f, 0.9f, 1};
  static constexpr eng::Color kForegroundLight{1, 1, 1, 1};
};

// Lower orders draw first, but only among sprites of the same sorting layer. In the sky layer the
// sun's glow lies behind the stars and the bolts pass in front of sun and moon. The flash must
// stay above the effects, as both use the effects layer.
constexpr int kSkyOrder = -100, kGlowOrder = -90, kStarsOrder = -85, kBodyOrder = -80,
              kBoltOrder = -75, kCloudOrder = -60, kEffectsOrder = 200, kFlashOrder = 300;

// The position is local to the parent, so offsets under the view object are measured from the
// centre of the view.
eng::GameObject* Child(eng::Transform& parent, const char* name, eng::Vec3 at = {}) {
  auto* go = eng::GameObject::Create(name, &parent);
  go->transform().SetLocalPosition(at);
  return go;
}

eng::SpriteRenderer* SpriteOn(eng::GameObject* go, const std::string& art, const std::string& layer,
                              int order) {
  auto* r = go->AddComponent<eng::SpriteRenderer>();
  r->sprite = eng::Sprites::Load("art/" + art);
  r->set_sortingLayerName(layer);
  r->sortingOrder = order;
  return r;
}

void OnLayer(eng::ParticleSystem* ps, const std::string& layer, int order) {
  ps->renderer()->set_sortingLayerName(layer);
  ps->renderer()->sortingOrder = order;
}

// The name is the only link between a registered template and the cloud controller's list, so both
// must get it from here and run over the same range of looks.
std::string CloudTemplateName(int look) { return "SkyCloud" + std::to_string(look); }

// A drifting cloud: a kinematic body carries it, its look bobs gently inside it.
void RegisterCloudTemplates(const std::string& layer) {
  for (int look = 0; look < SkyTuning::kCloudLooks; ++look)
    eng::Templates::Register(CloudTemplateName(look), [look, layer](eng::Transform* parent) {
      // This runs whenever a cloud is made, possibly long after the registering function has
      // returned, so the look number and the layer name are captured by value.
      auto* cloud = eng::GameObject::Create("Cloud", parent);
      auto* body = cloud->AddComponent<eng::Rigidbody2D>();
      body->set_bodyType(eng::RigidbodyType2D::Kinematic);
      body->set_gravityScale(0);
      // Bobbing and the base scale go on a child, which leaves the position and scale of the
      // body's own object free for whatever drives the cloud.
      auto* shape = Child(cloud->transform(), "Look");
      float s = SkyTuning::kCloudLookScale;
      shape->transform().SetLocalScale({s, s, 1});
      SpriteOn(shape, "sky/cloud_" + std::to_string(look) + ".svg", layer, kCloudOrder);
      shape->AddComponent<CloudBobbing>();
      return cloud;
    });
}

}  // namespace

// Works with a null camera too: the size falls back to a half height of 5 at 16:9, a view of about
// 17.8 by 10. The view is measured only here, so the camera's size and aspect should be final
// before the call. The returned controller is a component of the new "Sky" object.
WeatherController* BuildSkyLayout(eng::GameObject& parent, const SkyLayoutSettings& settings) {
  eng::Camera* cam = settings.camera;
  const float half_height = cam ? cam->orthographicSize : 5;
  const float half_width = half_height * (cam ? cam->aspect() : 16.0f / 9);
  const eng::Vec2 view{2 * half_width, 2 * half_height};

  auto* sky = Child(parent.transform(), "Sky");

  // What stays in view: the backdrop, the bodies, the stars, the bolts and the effects.
  auto* in_view = Child(sky->transform(), "Sky View");
  auto* follow = in_view->AddComponent<SkyFollowCamera>();
  follow->Cam = cam;

  // Sky art pivots at its top-left corner.
  const eng::Vec3 top_left{-half_width - 1, half_height + 0.5f, 0};
  // The margin is 1 at either side and 0.5 above and below. With half sizes 8 and 5 the corner is
  // at (-9, 5.5), and a picture 18 wide and 11 high ends at (9, -5.5). Changing the corner means
  // changing the scales of backdrop and flash as well.
  auto* backdrop = Child(in_view->transform(), "Sky Background", top_left);
  auto* sky_sprite = SpriteOn(backdrop, "sky/sky_gradient.svg", settings.sky_layer, kSkyOrder);
  // The gradient is 1 × 10 m; it covers the view and a margin.
  backdrop->transform().SetLocalScale({view.x + 2, (view.y + 1) / 10, 1});
  sky_sprite->material = eng::Material::Create("Sky", SkyTuning::kSkyBlue);

  // The origin of sun and moon lies on the horizon, so heights given to the weather controller
  // start there and not at the centre of the view.
  auto* bodies = Child(in_view->transform(), "Sky Bodies", {0, settings.horizon_y, 0});
  auto* sun = Child(bodies->transform(), "Sun");
  sun->transform().SetLocalScale({SkyTuning::kSunScale, SkyTuning::kSunScale, 1});
  // As a child of the sun the glow moves with it and takes on its scale of 0.8.
  SpriteOn(Child(sun->transform(), "Glow"), "sky/sun_glow.svg", settings.sky_layer, kGlowOrder);
  SpriteOn(sun, "sky/sun.svg", settings.sky_layer, kBodyOrder);
  auto* moon = Child(bodies->transform(), "Moon");
  moon->transform().SetLocalScale({SkyTuning::kMoonScale, SkyTuning::kMoonScale, 1});
  SpriteOn(moon, "sky/moon.svg", settings.sky_layer, kBodyOrder);

  // The two factors add up to 1, which puts the upper edge of a centred area at the top of the
  // view: with a half height of 5 the centre is at 1.75 and the height 6.5, reaching from -1.5 to
  // 5.
  auto* stars_go = Child(in_view->transform(), "Stars", {0, half_height * 0.35f, 0});
  auto* stars = AddStars(stars_go, {view.x, view.y * 0.65f});
  OnLayer(stars, settings.sky_layer, kStarsOrder);

  auto* general = Child(sky->transform(), "General Light")->AddComponent<eng::Light2D>();
  general->color = SkyTuning::kSunlight;
  general->SetTargetSortingLayers(settings.general_light_layers);
  auto* foreground = Child(sky->transform(), "Foreground Light")->AddComponent<eng::Light2D>();
  foreground->color = SkyTuning::kForegroundLight;
  foreground->SetTargetSortingLayers(settings.foreground_light_layers);

  // Thunder: strike chances from a timer, two bolts along the top of the view, and a white
  // cover that flashes over everything (the lights can only darken).
  auto* thunder_go = Child(in_view->transform(), "Thunder");
  auto* thunder = thunder_go->AddComponent<ThunderController>();
  ThunderController::Wiring lightning;
  AddThunderTimer(thunder_go, SkyTuning::kSecondsBetweenStrikeChances);
  auto* bolts = Child(thunder_go->transform(), "Bolts",
                      {0, half_height - SkyTuning::kBoltsBelowScreenTop, 0});
  for (const char* name : {"Bolt 1", "Bolt 2"}) {
    auto* bolt_go = Child(bolts->transform(), name);
    bolt_go->transform().SetLocalScale({SkyTuning::kBoltScale, SkyTuning::kBoltScale, 1});
    auto* bolt = AddLightningBolt(bolt_go);
    OnLayer(bolt, settings.sky_layer, kBoltOrder);
    lightning.bolts.push_back(bolt);
  }
  auto* flash_go = Child(in_view->transform(), "Flash", top_left);
  auto* flash = SpriteOn(flash_go, "sky/sky_tile.svg", settings.effects_layer, kFlashOrder);
  flash_go->transform().SetLocalScale({view.x + 2, view.y + 1, 1});
  // Starts fully transparent, so the cover stays unseen until its alpha is raised.
  flash->color = {1, 1, 1, 0};
  lightning.general_light = general;
  lightning.flash_cover = flash;
  lightning.camera = cam;
  // Bound last, once the bolts, the light and the cover it is given have been made.
  thunder->Bind(lightning);

  // The weather effects, each filling the view.
  auto* effects = Child(in_view->transform(), "Weather Effects");
  auto* holder = effects->AddComponent<ParticlesHolder>();
  auto top_of_view = [&](const char* name) {
    return Child(effects->transform(), name, {0, half_height + 0.3f, 0});
  };
  // Emitters sit 0.3 above the view, and the extra 0.6 of height carries the fall as far below it:
  // with a half height of 5, from 5.3 down 10.6 to -5.3. Neither end of a fall then shows on
  // screen.
  const eng::Vec2 fall_area{view.x + 1, view.y + 0.6f};
  auto* light_rain = AddLightRain(top_of_view("Light Rain"), fall_area);
  auto* heavy_rain = AddHeavyRain(top_of_view("Heavy Rain"), fall_area);
  auto* snow = AddSnow(top_of_view("Snow"), fall_area);
  // Flakes take the longest to fall: a cycle as long as a fall makes the warm start fill the
  // whole view the moment snow begins.
  snow->main.duration = snow->main.startLifetime.max;
  // Raising the centre by half the fog's height rests the band on the bottom edge: with a half
  // height of 5 it is centred at -3.25 and covers -5 to -1.5.
  auto* fog =
      AddFog(Child(effects->transform(), "Fog", {0, -half_height + SkyTuning::kFogHeight / 2, 0}),
             {view.x + 2, SkyTuning::kFogHeight});
  for (auto* ps : {light_rain, heavy_rain, snow, fog}) {
    OnLayer(ps, settings.effects_layer, kEffectsOrder);
    // All four start switched off, so no effect shows until the weather turns one on.
    ps->gameObject()->SetActive(false);
  }
  holder->LightRainParticle = {light_rain};
  holder->HeavyRainParticle = {heavy_rain};
  holder->SnowParticle = {snow};
  holder->FogParticle = {fog};

  // The clouds drift in the world, past the camera.
  RegisterCloudTemplates(settings.clouds_layer);
  // A child of the sky and not of the view object, otherwise the clouds would move along with the
  // camera.
  auto* clouds_go = Child(sky->transform(), "Clouds");
  auto* clouds = clouds_go->AddComponent<CloudsController>();
  CloudsController::Wiring drift;
  for (int look = 0; look < SkyTuning::kCloudLooks; ++look)
    drift.templates.push_back(CloudTemplateName(look));
  drift.camera = cam;
  drift.action_camera = cam ? cam->gameObject() : nullptr;
  drift.parent = clouds_go;
  drift.general_light = general;
  clouds->Bind(drift);
  clouds->position_range = SkyTuning::kCloudHeights;

  auto* weather = sky->AddComponent<WeatherController>();
  weather->Bind({.clouds = clouds,
                 .sky = sky_sprite,
                 .thunder = thunder,
                 .particles = holder,
                 .sun = sun,
                 .moon = moon,
                 .stars = stars,
                 .general_light = general,
                 .foreground_light = foreground,
                 .camera = cam});
  // Turns the distance from the top edge into a height above the horizon. With a half height of 5
  // and a horizon at -2 it gives 5 + 2 - 1.4 = 5.6, which is 3.6 above the centre and 1.4 below
  // the top.
  weather->max_height = half_height - settings.horizon_y - SkyTuning::kArcTopBelowScreenTop;
  weather->DemoTimelapse = settings.demo_timelapse;
  weather->TimelapseSpeed = SkyTuning::kDemoHoursPerFrame;
  // At 0.02 hours a frame three hours pass in 150 frames, 2.5 s at 60 frames a second, which
  // leaves room for the 1.5 s blend. Keep the blend shorter than that when tuning these values.
  weather->WeatherChangePeriod = SkyTuning::kDemoWeatherEveryHours;
  weather->TransitionTime = SkyTuning::kDemoBlendSeconds;

  if (settings.add_location_manager) sky->AddComponent<LocationManager>();
  // Needs the camera set above. Calling it here lines the view up at once instead of leaving that
  // to the component's first update.
  follow->Follow();
  return weather;
}

}  // namespace app
