// What Bind reports for the sky's controllers: the required references left empty, named in
// one line; nothing for optional ones.
#include <gtest/gtest.h>

#include "game/unwired.h"
#include "game/world/clouds_controller.h"
#include "weather_fixture.h"

namespace {

using test::Case;

using SkyWiringTest = test::WeatherTest;

// Checks which references three controllers report as not wired when Bind gets an incomplete
// wiring. Each test lists cases that pair an edit of a wiring with the one line expected, or
// nullptr where no report is due, and hands them to a shared checker with the captured log lines.
// The unedited case and the fully emptied one bracket the rest, so a field that changes between
// required and optional breaks a test.
TEST_F(SkyWiringTest, WeatherBindNamesTheRequiredReferencesLeftEmpty) {
  using Wiring = WeatherController::Wiring;
  // The emptied wiring names nine fields but not clouds, in agreement with the second case, where
  // clearing clouds alone expects no report.
  const Case<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},
      {[](Wiring& w) { w.clouds = nullptr; }, nullptr},
      {[](Wiring& w) { w.sky = nullptr; }, "WeatherController: not wired: sky"},
      {[](Wiring& w) {
         w.thunder = nullptr;
         w.camera = nullptr;
       },
       "WeatherController: not wired: thunder, camera"},
      {[](Wiring& w) { w = {}; },
       "WeatherController: not wired: sky, thunder, particles, sun, moon, stars, general_light, "
       "foreground_light, camera"},
  };
  test::ExpectBindReports(*weather, FullWiring(), cases, lines);
}

TEST_F(SkyWiringTest, CloudsBindNamesTheRequiredReferencesLeftEmpty) {
  using Wiring = CloudsController::Wiring;
  auto* clouds = eng::GameObject::Create("Clouds")->AddComponent<CloudsController>();
  const Wiring full{.camera = cam,
                    .action_camera = cam->gameObject(),
                    .parent = clouds->gameObject(),
                    .general_light = general,
                    .templates = {"cloud"}};
  // An empty template list counts as not wired, just as a null camera does. The three references
  // cleared together here are also missing from the last message.
  const Case<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},
      {[](Wiring& w) {
         w.action_camera = nullptr;
         w.parent = nullptr;
         w.general_light = nullptr;
       },
       nullptr},
      {[](Wiring& w) { w.templates.clear(); }, "CloudsController: not wired: templates"},
      {[](Wiring& w) { w = {}; }, "CloudsController: not wired: camera, templates"},
  };
  test::ExpectBindReports(*clouds, full, cases, lines);
}

TEST_F(SkyWiringTest, ThunderBindNamesTheRequiredReferencesLeftEmpty) {
  using Wiring = ThunderController::Wiring;
  auto* bolt = eng::GameObject::Create("Bolt")->AddComponent<eng::ParticleSystem>();
  const Wiring full{.bolts = {bolt}, .general_light = general, .camera = cam, .flash_cover = sky};
  // What is required differs by controller: general_light is named here but optional for the
  // clouds, while camera is optional here and required by the other two.
  const Case<Wiring> cases[] = {
      {[](Wiring&) {}, nullptr},
      {[](Wiring& w) {
         w.camera = nullptr;
         w.flash_cover = nullptr;
       },
       nullptr},
      {[](Wiring& w) { w.bolts.clear(); }, "ThunderController: not wired: bolts"},
      {[](Wiring& w) { w = {}; }, "ThunderController: not wired: bolts, general_light"},
  };
  test::ExpectBindReports(*thunder, full, cases, lines);
}

}  // namespace
