// The UI kit's fields of the framework dump: the ordered views and what the service canvas
// shows.
#include "framework/ui/ui_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/services/framework_dump.h"
#include "framework/ui/access_gate_window.h"
#include "service_panels_fixture.h"

namespace {

using Tesk::WarningPanel;

// The templates are registered before a panel is shown, and the UI fields are added to the dump
// before it is first read.
struct UiDump : test::ServicePanelsTest {
  void Started() override {
    ServicePanelsTest::Started();
    RegisterWarningPanel();
    RegisterServiceMessage();
    Tesk::AddUiDumpParts();
  }
};

// Reads the dump three times: with nothing shown, with everything shown, and after one panel and
// the gate have closed.
TEST_F(UiDump, ShowsTheViewsInOrderAndThePanelsWithTheirPresets) {
  nlohmann::json idle = Tesk::FrameworkState();
  EXPECT_EQ(idle["ordered_views"], nlohmann::json::array());
  // Compares the whole object, so an idle dump must keep every key, with an empty list or null as
  // its value, and an extra key fails too.
  EXPECT_EQ(idle["service_panels"], (nlohmann::json{{"warning_panels", nlohmann::json::array()},
                                                    {"service_message", nullptr},
                                                    {"gate", nullptr},
                                                    {"plugs", nlohmann::json::array()}}));

  // The order of these calls fixes the expected numbers: this panel gets order 1, "Saved" gets 2,
  // and the dump lists the higher one first.
  WarningPanel* offline = WarningPanel::ShowNoConnection(false);
  WarningPanel::Show("Saved", false);     // on top: the one beneath waits hidden
  WarningPanel::ShowUpdateApplication();  // above the fade: no ordered view
  Tesk::ServiceMessage::Show("Downloading 40%");
  Tesk::AccessGateWindow gate("2580", [](const std::string&) {});
  Frames(1);
  nlohmann::json j = Tesk::FrameworkState();

  const nlohmann::json& views = j["ordered_views"];
  ASSERT_EQ(views.size(), 2u) << views;
  EXPECT_EQ(views[0]["visible"], true);
  EXPECT_EQ(
      views[1],
      (nlohmann::json{
          {"type", "WarningPanel"}, {"name", "WarningPanel"}, {"order", 1}, {"visible", false}}));
  EXPECT_EQ(views[0]["order"], 2);

  const nlohmann::json& panels = j["service_panels"]["warning_panels"];
  // Returns a copy of the first panel with that preset, or null if there is none. Indexing that
  // null yields null again, so a missing panel shows up as a failed comparison and not as an
  // exception.
  auto preset = [&](const char* name) {
    for (const auto& p : panels)
      if (p["preset"] == name) return p;
    return nlohmann::json();
  };
  // One more than the ordered views: the update panel is above the fade, so it is counted here
  // only.
  ASSERT_EQ(panels.size(), 3u) << panels;
  EXPECT_EQ(preset("NoConnection")["visible"], false) << panels;  // waits beneath "Saved"
  EXPECT_EQ(preset("NoConnection")["message"], "No internet connection");
  EXPECT_EQ(preset("")["message"], "Saved");
  EXPECT_EQ(preset("")["visible"], true);
  EXPECT_EQ(preset("UpdateApplication")["current"], true);
  EXPECT_EQ(preset("UpdateApplication")["above_fade"], true);
  EXPECT_EQ(preset("UpdateApplication")["title"], "Update is available!");
  EXPECT_EQ(j["service_panels"]["service_message"], (nlohmann::json{{"text", "Downloading 40%"}}));
  EXPECT_EQ(j["service_panels"]["gate"], (nlohmann::json{{"locked", false}}));

  // Hidden, a panel leaves the list at once; a closed gate leaves too.
  offline->HideMessage();
  gate.DestroyWindow();
  Frames(1);
  j = Tesk::FrameworkState();
  // Down from three after a single frame, although a hidden panel's object lives on for about half
  // a second.
  EXPECT_EQ(j["service_panels"]["warning_panels"].size(), 2u);
  EXPECT_EQ(j["service_panels"]["gate"], nullptr);
}

}  // namespace
