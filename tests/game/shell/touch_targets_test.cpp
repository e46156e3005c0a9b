// The dump's touch targets beyond the game's buttons: every pointer receiver on every canvas,
// the service canvas included, found through the event handler interfaces.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/event_handlers.h"
#include "framework/ui/service_panels_fixture.h"
#include "game/shell/shell_dump.h"

namespace {

using Tesk::WarningPanel;

// A spot that takes presses and draws nothing of its own.
struct HiddenSpot : eng::Component, eng::IPointerDownHandler {
  void OnPointerDown(eng::PointerEventData&) override {}
};

struct TouchTargets : test::ServicePanelsTest {
  void Started() override {
    ServicePanelsTest::Started();
    RegisterWarningPanel();
  }
  static int Count(const nlohmann::json& targets, const std::string& name) {
    int n = 0;
    for (const auto& t : targets) n += t.value("name", "") == name;
    return n;
  }
  static nlohmann::json Find(const nlohmann::json& targets, const std::string& name) {
    for (const auto& t : targets)
      if (t.value("name", "") == name) return t;
    return nullptr;
  }
};

TEST_F(TouchTargets, ListAPanelsBackdropItsButtonsAndAHiddenSpotEachOnce) {
  WarningPanel* panel = WarningPanel::ShowNoConnection(false)->OnAccept(nullptr);
  auto* spot = Part("Spot", serviceCanvas(), {-60, 40}, {20, 20});
  spot->gameObject()->AddComponent<HiddenSpot>();
  Frames(1);
  nlohmann::json targets = TouchTargetsDump();
  // The backdrop covers the whole screen; the accept button is listed as the control it is.
  EXPECT_EQ(Find(targets, "WarningPanel"),
            (nlohmann::json{{"name", "WarningPanel"}, {"rect", {0, 0, 160, 120}}}))
      << targets;
  EXPECT_EQ(Count(targets, "WarningPanel"), 1) << targets;
  EXPECT_EQ(Count(targets, "Accept"), 1) << targets;
  EXPECT_EQ(Count(targets, "Cancel"), 0) << targets;  // never shown
  EXPECT_TRUE(Find(targets, "Spot")["rect"].is_array()) << targets;

  // Disabled, or on its way out, a receiver takes no presses and is not listed.
  spot->gameObject()->GetComponent<HiddenSpot>()->set_enabled(false);
  panel->HideMessage();
  targets = TouchTargetsDump();
  EXPECT_EQ(Count(targets, "Spot"), 0) << targets;
  EXPECT_EQ(Count(targets, "WarningPanel"), 0) << targets;
}

}  // namespace
