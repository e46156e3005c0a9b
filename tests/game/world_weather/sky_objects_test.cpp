/*
 * Tests the clouds, their passing shadows and the thunder, run through the weather controller.
 * Init starts a round: it applies the current weather, places the clouds and sets the sunlight,
 * while Process recycles clouds and starts shadows. Shadows and lightning both change the
 * intensity of the same general light, so the tests watch that one value to see that each effect
 * ends where it should. Positions and speeds are drawn at random and therefore checked against
 * ranges.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/templates.h"
#include "engine/physics/rigidbody2d.h"
#include "game/world/clouds_controller.h"
#include "weather_fixture.h"

namespace {

class SkyObjectsTest : public test::WeatherTest {
 protected:
  void SetUp() override {
    test::WeatherTest::SetUp();
    // The clouds are created from this template by name, so it has to be registered before a round
    // starts.
    eng::Templates::Register("cloud", [](eng::Transform* parent) {
      auto* go = eng::GameObject::Create("cloud", parent);
      go->AddComponent<eng::SpriteRenderer>();
      // A kinematic body moves by its own velocity and is not pulled down by gravity.
      go->AddComponent<eng::Rigidbody2D>()->set_bodyType(eng::RigidbodyType2D::Kinematic);
      return go;
    });
    auto* go = eng::GameObject::Create("Clouds");
    go->transform().SetPosition({3, 1, 2});
    clouds = go->AddComponent<CloudsController>();
    clouds->Bind({.camera = cam,
                  .action_camera = cam->gameObject(),
                  .parent = go,
                  .general_light = general,
                  .templates = {"cloud"}});
    weather->Clouds = clouds;
  }
  // The right-hand limit moves with the camera. New clouds enter at or beyond it.
  float Right() const { return cam->transform().position().x + kHalfWidth + clouds->margin; }

  CloudsController* clouds = nullptr;
};

TEST_F(SkyObjectsTest, RoundStartSpreadsTheCloudsOverTheScreenAndTheStripToItsRight) {
  // With the camera well away from the origin, ranges that ignored its position would fail.
  cam->transform().SetPosition({40, 2, -10});
  weather->Init();
  ASSERT_EQ(clouds->CloudObjects.size(), 8u);
  // The parent was created at x = 3, so Init itself moves it back to 0.
  EXPECT_EQ(clouds->transform().position().x, 0);
  EXPECT_NEAR(clouds->ScreenHalfWidth, kHalfWidth, 1e-4f);
  for (int i = 0; i < 8; ++i) {
    eng::Vec3 p = clouds->CloudObjects[i]->transform().position();
    EXPECT_GE(p.x, 40 - kHalfWidth + 5);
    EXPECT_LE(p.x, Right() + 10);
    EXPECT_GE(p.y, 2 + 2.0f);
    EXPECT_LE(p.y, 2 + 7.0f);
    // Clouds drift left, so the sign is turned to compare speeds.
    float v = -clouds->CloudBodies[i]->velocity().x;
    EXPECT_GE(v, 0.3f);
    EXPECT_LE(v, 1.0f);
    EXPECT_EQ(clouds->CloudBodies[i]->velocity().y, 0);
  }
}

TEST_F(SkyObjectsTest, ACloudLeavingOnTheLeftReentersOnTheRightFreshlyDrawn) {
  weather->Init();
  std::set<const eng::GameObject*> same;
  for (auto& c : clouds->CloudObjects) same.insert(c.get());
  for (int round = 0; round < 20; ++round) {
    eng::GameObject* cloud = clouds->CloudObjects[round % 8].get();
    // Just 0.01 past the left limit, which is enough for the next Process to bring the cloud back.
    // With 20 rounds over 8 clouds, each one goes round at least twice.
    cloud->transform().SetPosition({-kHalfWidth - clouds->margin - 0.01f, 0, 0});
    weather->Process();
    float x = cloud->transform().position().x;
    EXPECT_GE(x, Right());
    EXPECT_LE(x, Right() + 10);
    EXPECT_EQ(clouds->CloudRenderers[round % 8]->color.r, 1);  // white: clear weather
    float a = clouds->CloudRenderers[round % 8]->color.a;
    EXPECT_GE(a, 0.7f);
    EXPECT_LE(a, 0.9f);
    EXPECT_EQ(cloud->transform().localScale().x, 1);  // clear: scale range (1, 1)
  }
  // The clouds are reused: the list still holds the objects it had at the start.
  for (auto& c : clouds->CloudObjects) EXPECT_TRUE(same.count(c.get()));
}

TEST_F(SkyObjectsTest, CloudsAreRetintedOnlyWhenTheColourChanges) {
  weather->Weather = WeatherConditions::Clouds;  // white, scale 1.1..1.4, day shadows
  weather->Init();
  EXPECT_TRUE(clouds->Shadow);
  EXPECT_EQ(clouds->CloudsScale, (eng::Vec2{1.1f, 1.4f}));

  // Fog is white too: neither the scale range nor the shadow flag follows it.
  clouds->SetCloudsParams(eng::Color::White(), {1, 1}, false, 0);
  EXPECT_TRUE(clouds->Shadow);
  EXPECT_EQ(clouds->CloudsScale, (eng::Vec2{1.1f, 1.4f}));

  weather->Weather = WeatherConditions::Rain;
  weather->Init();
  EXPECT_FALSE(clouds->Shadow);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(clouds->CloudRenderers[i]->color.g, 130 / 255.f, 1e-5f);
    float s = clouds->CloudObjects[i]->transform().localScale().x;
    EXPECT_GE(s, 1.2f);
    EXPECT_LE(s, 1.5f);
  }
}

TEST_F(SkyObjectsTest, PassingShadowsDipFromTheNewSunlightAndComeBack) {
  // Differs from the 0.8 that Init sets, so the next checks show that the clouds remember the new
  // light and not this one.
  general->intensity = 0.5f;  // the scene's sunlight before the first round
  weather->Init();
  EXPECT_FLOAT_EQ(general->intensity, 0.8f);
  EXPECT_FLOAT_EQ(clouds->SunIntensity, 0.8f);
  weather->Process();
  EXPECT_TRUE(clouds->InTween);
  // Starts above any intensity expected here, so the first frame replaces it.
  float lowest = 1;
  EXPECT_TRUE(FramesUntil([&] { return !clouds->InTween; }, 1500,  // up to 30 s of game time
                          [&] { lowest = std::min(lowest, general->intensity); }));
  // The dip reaches between 85% and 90% of the sunlight: 0.68 to 0.72 for 0.8.
  EXPECT_GE(lowest, 0.85f * 0.8f - 1e-4f);
  EXPECT_LE(lowest, 0.9f * 0.8f + 1e-4f);
  EXPECT_GE(general->intensity, 0.95f * 0.8f - 1e-4f);

  // A shadow still passing when the next round brings rain ends there: the rain's light holds.
  weather->Process();
  EXPECT_TRUE(clouds->InTween);
  // Gives the shadow time to darken the light, so that it is cut off partway by the new round.
  Frames(300);
  weather->Weather = WeatherConditions::Rain;
  weather->Init();
  EXPECT_FALSE(clouds->InTween);
  // Long enough for a shadow that was still running to alter the intensity.
  Frames(600);
  EXPECT_NEAR(general->intensity, 0.56f, 1e-4f);
}

TEST_F(SkyObjectsTest, ThunderStrikesAtItsChanceAndFlashesTheSunlight) {
  auto* bolt_a = eng::GameObject::Create("a")->AddComponent<eng::ParticleSystem>();
  auto* bolt_b = eng::GameObject::Create("b")->AddComponent<eng::ParticleSystem>();
  thunder->Thunderbolts = {bolt_a, bolt_b};
  thunder->Cam = cam;
  cam->transform().SetPosition({30, 0, -10});
  weather->Weather = WeatherConditions::Thunderstorm;
  weather->Init();
  EXPECT_FLOAT_EQ(thunder->ThunderChance, 0.15f);
  const int occasions = 4000;
  for (int i = 0; i < occasions; ++i) thunder->SpawnThunder();
  // About 600 strikes are expected. The tolerance allows 120 either way, over five standard
  // deviations, so chance alone will hardly fail the test.
  EXPECT_NEAR(thunder->strikes() / double(occasions), 0.15, 0.03);
  for (auto* bolt : {bolt_a, bolt_b}) {
    float x = bolt->transform().position().x;
    // A bolt strikes at least 2 units inside the screen's edges, measured from the camera at 30.
    EXPECT_GE(x, 30 - kHalfWidth + 2);
    EXPECT_LE(x, 30 + kHalfWidth - 2);
  }

  Frames(30);  // any flash has ended
  const float L = general->intensity;
  EXPECT_NEAR(L, 0.48f, 1e-4f);
  // A chance of 1 makes the next strike certain, so the flash can be measured.
  thunder->ThunderChance = 1;
  thunder->SpawnThunder();
  float highest = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    highest = std::max(highest, general->intensity);
  }
  // The light is sampled once a frame and may miss the exact peak, hence the wider tolerance than
  // for its return to L.
  EXPECT_NEAR(highest, L + 0.2f, 0.02f);
  EXPECT_NEAR(general->intensity, L, 1e-4f);

  weather->Weather = WeatherConditions::Clear;
  weather->Init();
  const int strikes = thunder->strikes();
  thunder->SpawnThunder();  // a clear sky gives no strike at all
  // The chance was 1 just before this round, so the absence of a strike comes from the clear
  // weather and not from luck.
  EXPECT_EQ(thunder->strikes(), strikes);
  EXPECT_FALSE(animator->enabled());
}

}  // namespace
