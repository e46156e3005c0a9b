// The sky as the player sees it, drawn on the hidden software window in every period the
// clock reaches and every weather. With FIELDSHOT_SKY_SHOTS set to a folder, each picture
// is also written there as a PNG to look at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/sky_layout.h"
#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"
#include "engine/tween/tweens.h"
#include "game/world/weather_controller.h"
#include "support/engine_fixture.h"

namespace {

using W = WeatherConditions;

class SkyRenderTest : public test::EngineTest {
 protected:
  static constexpr int kWidth = 640, kHeight = 360;

  void Configure(eng::EngineOptions& o) override {
    o.window = true;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
  }
  void SetUp() override {
    test::EngineTest::SetUp();
    if (HasFatalFailure()) return;
    window = eng::Window::Open("sky");
    ASSERT_NE(window, nullptr);
    eng::Tweens::Setup();
    eng::SortingLayers::Set({"Sky", "Background", "Default", "Foreground"});
    auto* cam_go = eng::GameObject::Create("Main Camera");
    cam_go->set_tag("MainCamera");
    cam_go->transform().SetPosition({0, 0, -10});
    cam = cam_go->AddComponent<eng::Camera>();
    cam->orthographicSize = 5;

    // The far hills, to see the sunlight on the scenery.
    auto* hills = eng::GameObject::Create("hills")->AddComponent<eng::SpriteRenderer>();
    hills->sprite = eng::Sprites::Load("art/parallax/far_hills.svg");
    hills->set_sortingLayerName("Background");
    hills->drawMode = eng::SpriteDrawMode::Tiled;
    hills->tiledWidth = 40;
    hills->transform().SetPosition({-20, -3.5f, 0});

    auto* root = eng::GameObject::Create("Playground");
    app::SkyLayoutSettings settings;
    settings.camera = cam;
    weather = app::BuildSkyLayout(*root, settings);
  }
  // The sky at `clock` in `weather`, drawn after a few frames; the picture is kept on disk
  // when asked for.
  eng::SurfacePtr Shoot(const std::string& clock, W conditions) {
    eng::Clock::SetLocalStart(*eng::Clock::Parse("2024-07-10T" + clock));
    weather->Weather = weather->ActualWeather = conditions;
    weather->Init();
    weather->Process();
    Frames(20);
    eng::SurfacePtr shot = window->CaptureSurface(1);
    if (const char* dir = std::getenv("FIELDSHOT_SKY_SHOTS"); dir && shot) {
      std::string name = clock.substr(0, 2) + clock.substr(3, 2) + "_" +
                         std::string(WeatherConditionsName(conditions)) + ".png";
      IMG_SavePNG(shot.get(), (std::string(dir) + "/" + name).c_str());
    }
    return shot;
  }
  static SDL_Color Pixel(const SDL_Surface* s, int x, int y) {  // origin top left
    auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  static int Brightness(SDL_Color c) { return c.r + c.g + c.b; }

  eng::Window* window = nullptr;
  eng::Camera* cam = nullptr;
  WeatherController* weather = nullptr;
};

TEST_F(SkyRenderTest, EveryPeriodAndWeatherDrawsItsOwnSky) {
  const char* clocks[] = {"06:00", "12:30", "18:30", "20:30", "23:00", "02:00"};
  const W conditions[] = {W::Clear,        W::Clouds, W::Rain, W::RainShower,
                          W::Thunderstorm, W::Fog,    W::Snow};
  for (const char* clock : clocks)
    for (W c : conditions) ASSERT_TRUE(Shoot(clock, c)) << clock;

  // The top of the sky: blue by day, dark at night, greyer in a storm.
  auto day = Shoot("12:30", W::Clear);
  auto night = Shoot("23:00", W::Clear);
  auto storm = Shoot("12:30", W::Thunderstorm);
  SDL_Color day_top = Pixel(day.get(), 20, 10), night_top = Pixel(night.get(), 20, 10),
            storm_top = Pixel(storm.get(), 20, 10);
  EXPECT_GT(day_top.b, day_top.r + 20);
  EXPECT_LT(Brightness(night_top), Brightness(day_top) / 3);
  EXPECT_LT(Brightness(storm_top), Brightness(day_top));

  // The noon sun stands at the top of its arc, mid-screen.
  const float pixels_per_unit = kHeight / 10.0f;
  const int sun_y = int(kHeight / 2 - (-1.5f + weather->max_height) * pixels_per_unit);
  // Yellow even behind a passing cloud; the storm hides it.
  SDL_Color sun = Pixel(day.get(), kWidth / 2, sun_y);
  EXPECT_GT(sun.r, sun.b + 40);
  SDL_Color no_sun = Pixel(storm.get(), kWidth / 2, sun_y);
  EXPECT_GT(no_sun.b + 10, no_sun.r);
}

}  // namespace
