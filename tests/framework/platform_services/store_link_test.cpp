/*
 * Follows an address from a request to open it up to the point where the desktop's opener would
 * take it. The fixture runs headless, so an open leaves just a log line, and the tests read the
 * outcome back from the log, either through Opened or by counting matching lines. They cover
 * direct calls, the browser fallback and the link components, whose choice of address follows the
 * current platform. The last test leaves addresses aside and checks how external links take turns
 * in the ordered views.
 */
#include "framework/platform_services/store_link.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "framework/core/tesk_settings.h"
#include "framework/platform_services/in_app_review.h"
#include "framework/platform_services/store_info.h"
#include "support/engine_fixture.h"

namespace {

using Level = eng::log::Level;
using namespace Tesk::AppStore;

// Headless, so that each link is logged rather than handed to the desktop's opener.
struct StoreLinkTest : test::EngineTest {
  void Configure(eng::EngineOptions& o) override { o.headless = true; }
  void Started() override {
    Tesk::TeskSettings::settings().market_page_base = "https://store.example/app?id=";
    InstallStoreInfo();
  }
  // What a headless open logged: the address it would open, or "refused".
  std::string Opened(const std::string& url) {
    // Lines from earlier opens must go first, or the count of refusals would exceed one and the
    // search below could return an older address.
    lines.clear();
    const bool opened = eng::Application::OpenURL(url);
    // A refusal counts only when exactly one warning came with it; "?" matches no expected value,
    // so a silent or repeated refusal fails the case.
    if (!opened) return Logged(Level::Warning, "OpenURL refused") == 1 ? "refused" : "?";
    // The prefix is 32 characters long, trailing space included, so substr(32) leaves the bare
    // address. Changing the log text means changing both.
    for (auto& [level, line] : lines)
      if (line.starts_with("OpenURL (headless, not opened): ")) return line.substr(32);
    return "?";
  }
};

TEST_F(StoreLinkTest, AStoreLinkOpensAsTheStoresWebPageAndOtherSchemesAreRefused) {
  struct Case {
    const char* url;
    const char* opened;
  };
  // The market scheme matches in either case and only the id survives: the second row loses its
  // referrer. An empty id, or one holding a slash or a percent sign, is refused, as is an address
  // with a line break.
  const Case cases[] = {
      {"market://details?id=com.fieldshot.game", "https://store.example/app?id=com.fieldshot.game"},
      {"MARKET://details?id=com.fieldshot.game&referrer=utm_source%3DOpenSelf",
       "https://store.example/app?id=com.fieldshot.game"},
      {"https://fieldshot.example/privacy", "https://fieldshot.example/privacy"},
      {"mailto:team@fieldshot.example", "mailto:team@fieldshot.example"},
      {"market://search?q=kick", "refused"},
      {"market://details?id=", "refused"},
      {"market://details?id=com.x/../../admin", "refused"},
      {"market://details?id=a%20b", "refused"},
      {"file:///etc/passwd", "refused"},
      {"javascript:alert(1)", "refused"},
      {"https://fieldshot.example/\r\nsecond", "refused"},
  };
  for (const Case& c : cases) EXPECT_EQ(Opened(c.url), c.opened) << c.url;

  // A page base that is not a web address opens nothing either; an empty one passes the
  // store link on as it is.
  Tesk::TeskSettings::settings().market_page_base = "file:///tmp/";
  EXPECT_EQ(Opened("market://details?id=com.fieldshot.game"), "refused");
  // Takes effect on the next open without another InstallStoreInfo, because the page base is read
  // when a link is opened.
  Tesk::TeskSettings::settings().market_page_base.clear();
  EXPECT_EQ(Opened("market://details?id=com.fieldshot.game"),
            "market://details?id=com.fieldshot.game");
}

TEST_F(StoreLinkTest, TheReviewFallbackOpensTheStorePageOnTheWeb) {
  // The application id given here is what ends up after "id=" in the expected address.
  eng::Application::SetIdentity("com.example.kick", "1.0");
  Tesk::Services::InAppReview::OpenBrowser();
  EXPECT_EQ(Logged(Level::Info,
                   "OpenURL (headless, not opened): https://store.example/app?id="
                   "com.example.kick"),
            1);
}

TEST_F(StoreLinkTest, LinkComponentsOpenTheirPagesWhenPressed) {
  eng::GameObject* object = eng::GameObject::Create("Link");
  auto* button = object->AddComponent<eng::Button>();
  auto* link = object->AddComponent<OpenURL>();
  link->URL = "https://fieldshot.example/more";
  link->overrideForIOS = "https://fieldshot.example/more-ios";
  button->Press();
  eng::Application::SetPlatform(eng::RuntimePlatform::IPhonePlayer);
  button->Press();
  // Logged matches part of a line, and "/more" is also the start of "/more-ios", so both presses
  // count here. The next check singles out the press made as an iPhone.
  EXPECT_EQ(Logged(Level::Info, "not opened): https://fieldshot.example/more"), 2);
  EXPECT_EQ(Logged(Level::Info, "not opened): https://fieldshot.example/more-ios"), 1);

  auto& settings = Tesk::TeskSettings::settings();
  eng::GameObject* terms = eng::GameObject::Create("Terms");
  terms->AddComponent<OpenPolicyURL>()->openTermsOfUse = true;
  // The platform is still IPhonePlayer from the presses above, hence the iOS terms address.
  terms->GetComponent<OpenPolicyURL>()->OnClick();
  EXPECT_EQ(Logged(Level::Info, "not opened): " + settings.ios_terms_url), 1);

  // A policy link with no page hides itself when it starts.
  settings.android_policy_url.clear();
  eng::Application::SetPlatform(eng::RuntimePlatform::Android);
  eng::GameObject* policy = eng::GameObject::Create("Policy");
  policy->AddComponent<OpenPolicyURL>();
  eng::GameObject* update = eng::GameObject::Create("Update");
  update->AddComponent<UpdateAppButton>();
  // The components act on their missing pages when they start, so a frame has to pass before the
  // objects are seen to be inactive.
  Frames(1);
  EXPECT_FALSE(policy->activeSelf());
  EXPECT_FALSE(update->activeSelf());
  EXPECT_TRUE(terms->activeSelf());
}

TEST_F(StoreLinkTest, ExternalLinksTakePartInTheOrderedViews) {
  struct Seen {
    int shown = 0, hidden = 0;
  };
  auto make = [](bool is_static, Seen& seen) {
    eng::GameObject* object = eng::GameObject::Create("External");
    // Kept inactive while it is set up, so that is_static and both handlers are in place when
    // activation brings the link into the views.
    object->SetActive(false);
    auto* link = object->AddComponent<ExternalLinkComponent>();
    link->is_static = is_static;
    link->OnExternalLinkShow.Add([&seen] { ++seen.shown; });
    link->OnExternalLinkHide.Add([&seen] { ++seen.hidden; });
    object->SetActive(true);
    return object;
  };
  Seen below, above;
  make(true, below);
  EXPECT_EQ(Tesk::OrderedViewsManager::topNode()->order, -100);
  EXPECT_EQ(below.shown, 1);
  eng::GameObject* top = make(false, above);
  EXPECT_EQ(above.shown, 1);
  EXPECT_EQ(below.hidden, 1);  // only the top group shows
  // With the upper group gone the lower one shows again, which raises its count from 1 to 2.
  top->SetActive(false);
  EXPECT_EQ(below.shown, 2);
}

}  // namespace
