// A weather controller on a headless engine with the scene parts it drives: sun, moon, stars,
// the four weather effects, the two lights, a sky sprite and a thunder object, and a camera
// of orthographic size 5 at 16:9.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "framework/core/tesk_settings.h"
#include "game/world/location_manager.h"
#include "game/world/thunder_controller.h"
#include "game/world/weather_conditions_data.h"
#include "game/world/weather_controller.h"
#include "game/world/weather_particles_holder.h"
#include "support/engine_fixture.h"

namespace test {

// Builds the scene afresh for each test. Derived fixtures must call this SetUp before they touch
// the controller or its parts.
class WeatherTest : public EngineTest {
 protected:
  // The orthographic size is half the view's height, so half the width is 5 times the aspect,
  // about 8.89. It must agree with the camera made in SetUp.
  static constexpr float kHalfWidth = 5 * 16.0f / 9;
  static constexpr float kMaxHeight = 4;

  void SetUp() override {
    EngineTest::SetUp();
    // Noon in July is the starting point that tests rely on when they set no clock: the period is
    // Day and random weather brings no snow.
    SetClock("2024-07-10T12:00");
    auto* cam_go = eng::GameObject::Create("Main Camera");
    cam_go->transform().SetPosition({0, 0, -10});
    cam = cam_go->AddComponent<eng::Camera>();
    cam->orthographicSize = 5;
    cam->set_aspect(16.0f / 9);

    auto* root = eng::GameObject::Create("Sky");
    sun = eng::GameObject::Create("Sun", &root->transform());
    moon = eng::GameObject::Create("Moon", &root->transform());
    stars =
        eng::GameObject::Create("Stars", &root->transform())->AddComponent<eng::ParticleSystem>();
    holder = root->AddComponent<ParticlesHolder>();
    auto effect = [&](const char* name) {
      return eng::GameObject::Create(name, &root->transform())->AddComponent<eng::ParticleSystem>();
    };
    holder->LightRainParticle = {effect("light rain")};
    // Two systems under one effect let the tests see that the whole list is switched, not just its
    // first entry.
    holder->HeavyRainParticle = {effect("heavy rain"), effect("heavy rain 2")};
    holder->FogParticle = {effect("fog")};
    holder->SnowParticle = {effect("snow")};
    general = eng::GameObject::Create("General")->AddComponent<eng::Light2D>();
    foreground = eng::GameObject::Create("Foreground")->AddComponent<eng::Light2D>();
    sky = eng::GameObject::Create("Sky sprite")->AddComponent<eng::SpriteRenderer>();
    auto* thunder_go = eng::GameObject::Create("Thunder");
    // The animator sits on the thunder's own object; tests read its enabled flag to tell whether
    // thunder is on.
    animator = thunder_go->AddComponent<eng::Animator>();
    thunder = thunder_go->AddComponent<ThunderController>();
    thunder->GeneralLight = general;

    weather = root->AddComponent<WeatherController>();
    // FullWiring copies the pointers as they are now, so every part must have been created before
    // this call.
    weather->Bind(FullWiring());
    weather->max_height = kMaxHeight;
  }
  // Everything the sky needs; no clouds.
  WeatherController::Wiring FullWiring() const {
    return {.clouds = nullptr,
            .sky = sky,
            .thunder = thunder,
            .particles = holder,
            .sun = sun,
            .moon = moon,
            .stars = stars,
            .general_light = general,
            .foreground_light = foreground,
            .camera = cam};
  }

  // The text must be one that Parse accepts, such as 2024-07-10T12:00. Tests follow this with Init
  // or Process to bring the sky up to the new time.
  static void SetClock(const char* local) { eng::Clock::SetLocalStart(*eng::Clock::Parse(local)); }

  // The effect systems that are shown.
  std::string ShownEffects() const {
    // Gives one name for each active system, joined by spaces in the fixed order below, so a heavy
    // rain reads "HeavyRain HeavyRain" and a sky without effects gives an empty string.
    std::string shown;
    auto add = [&](const ParticlesHolder::Systems& systems, const char* name) {
      for (auto& s : systems)
        if (s->gameObject()->activeSelf()) shown += std::string(shown.empty() ? "" : " ") + name;
    };
    add(holder->LightRainParticle, "LightRain");
    add(holder->HeavyRainParticle, "HeavyRain");
    add(holder->FogParticle, "Fog");
    add(holder->SnowParticle, "Snow");
    return shown;
  }

  // Set in SetUp and never deleted here; the objects belong to the engine's scene.
  eng::Camera* cam = nullptr;
  eng::GameObject* sun = nullptr;
  eng::GameObject* moon = nullptr;
  eng::ParticleSystem* stars = nullptr;
  ParticlesHolder* holder = nullptr;
  eng::Light2D* general = nullptr;
  eng::Light2D* foreground = nullptr;
  eng::SpriteRenderer* sky = nullptr;
  eng::Animator* animator = nullptr;
  ThunderController* thunder = nullptr;
  WeatherController* weather = nullptr;
};

}  // namespace test
