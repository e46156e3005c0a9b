/*
 * Checks how the framework builds texts that lead elsewhere: store and campaign links, the folder
 * for promotion icons, and the paths of bundles and language files. Much of this depends on the
 * current platform and on the live settings, so the tests change both between calls and expect the
 * next call to follow. The last two tests cover the registry that finds optional modules by name
 * and the component that switches off a retired object.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/application.h"
#include "framework/core/const_settings.h"
#include "framework/core/obsoleted_template_component.h"
#include "framework/core/path_info.h"
#include "framework/core/used_assemblies.h"
#include "settings_fixture.h"

namespace {

using eng::RuntimePlatform;
using Languages::Language;
using Tesk::ConstSettings;
using Tesk::PathInfo;
using Tesk::TeskSettings;
using Level = eng::log::Level;

// The identifier set here is what the Android alias returns and what a store record must match on
// iOS.
struct Links : test::SettingsTest {
  void Configure(eng::EngineOptions& o) override { o.product.identifier = "com.fieldshot.game"; }
  void SetUp() override {
    SettingsTest::SetUp();
    WriteSettings("ProjectSettings", ShippedProjectSettings().dump());
  }
};

TEST_F(Links, VersionNumberIsEveryDigitOfTheText) {
  // The digits are joined and read as one number: "v0.0.7-rc2" gives 0072, so 72. Text without
  // digits gives 1, and so does 99999999999, which is above the 32-bit limit of 4294967295.
  const std::pair<const char*, uint32_t> cases[] = {
      {"1.2.3", 123}, {"2.10", 210},      {"beta", 1},
      {"", 1},        {"v0.0.7-rc2", 72}, {"99.999.999.999", 1},  // too large for 32 bits
  };
  for (auto [text, number] : cases)
    EXPECT_EQ(ConstSettings::GetVersionNumber(text), number) << text;
}

TEST_F(Links, StoreLinksByPlatform) {
  eng::Application::SetPlatform(RuntimePlatform::Android);
  // The `=` and `&` inside the referrer are written as %3D and %26, so the store receives the
  // campaign data as one parameter.
  EXPECT_EQ(ConstSettings::GetApplicationMarketURL(),
            "market://details?id=com.fieldshot.game&referrer=utm_source%3DOpenSelf"
            "%26utm_medium%3Dtesk_referral");
  // Empty parts are left out together with their names, here the medium and the last argument.
  EXPECT_EQ(ConstSettings::GetUTMLink("com.x", "menu", "", "spring", ""),
            "market://details?id=com.x&referrer=utm_source%3Dmenu%26utm_campaign%3Dspring");
  // Without a source there is no referrer at all, even though a medium and a campaign are given.
  EXPECT_EQ(ConstSettings::GetUTMLink("com.x", "", "m", "c", ""), "market://details?id=com.x");

  // The alias "x" counts as no alias: the link is empty and an error is logged.
  EXPECT_EQ(ConstSettings::GetMarketURL("x"), "");
  EXPECT_EQ(Logged(Level::Error, "ConstSettings: GetMarketURL( app_alias ) is empty"), 1);
  EXPECT_EQ(ConstSettings::GetUTMLink("x", "menu", "m", "c", "x"), "");

  eng::Application::SetPlatform(RuntimePlatform::WindowsPlayer);
  EXPECT_EQ(ConstSettings::GetMarketURL("com.x"), "");
  eng::Application::SetPlatform(RuntimePlatform::LinuxPlayer);
  // On Linux the source and medium are dropped, and the bare Android link remains.
  EXPECT_EQ(ConstSettings::GetUTMLink("com.x", "menu", "m", "", ""), "market://details?id=com.x");

  eng::Application::SetPlatform(RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(ConstSettings::GetMarketURL("123"), "https://fieldshot.example/store/app/id123");
  // The link wraps the store address and repeats the store id as `isi`; the last argument becomes
  // `ibi`. The empty medium is left out here too.
  EXPECT_EQ(ConstSettings::GetUTMLink("123", "menu", "", "spring", "com.x"),
            "https://fieldshot.example/link/?link=https://fieldshot.example/store/app/id123"
            "&ibi=com.x&isi=123&utm_source=menu&utm_campaign=spring&efr=1");
  // The iOS alias is the store id of this application's store record, when there is one.
  EXPECT_EQ(ConstSettings::GetApplicationAlias(), "");
  ConstSettings::SetStoreRecordSource([] {
    return ConstSettings::StoreRecordIds{"com.fieldshot.game", "42"};
  });
  EXPECT_EQ(ConstSettings::GetApplicationAlias(), "42");
  // The record now belongs to another application, so its id is not taken and the alias is empty
  // again.
  ConstSettings::SetStoreRecordSource([] {
    return ConstSettings::StoreRecordIds{"com.other", "42"};
  });
  EXPECT_EQ(ConstSettings::GetApplicationAlias(), "");
  // A platform passed in wins over the current one, which is still iOS here.
  EXPECT_EQ(ConstSettings::GetApplicationAlias(RuntimePlatform::Android), "com.fieldshot.game");
}

TEST_F(Links, StorageIconPath) {
  EXPECT_EQ(ConstSettings::GetStorageIconPath(""), std::nullopt);
  auto path = ConstSettings::GetStorageIconPath("com.other.game/icon");
  ASSERT_TRUE(path);
  // The file name is the part of the key before the slash, with `.png` added.
  EXPECT_EQ(*path, eng::Paths::persistentDataPath() + "/TeskPromo/com.other.game.png");
  // Asking for the path also creates the folder, so a caller can write the icon at once.
  EXPECT_TRUE(std::filesystem::is_directory(eng::Paths::persistentDataPath() + "/TeskPromo"));
}

TEST_F(Links, PathsComposeRootPlatformVersionLanguageAndTail) {
  PathInfo content("Data/Content/", ".txt");
  // The parts come in the order root, platform folder, version, language in lower case, postfix.
  EXPECT_EQ(content.Path(Language::German, "", "AndroidBundles", "12"),
            "Data/Content/AndroidBundles/12/german.txt");
  EXPECT_EQ(content.ToString(), "Data/Content/.txt");
  EXPECT_TRUE(content.IsUnique());
  EXPECT_TRUE(content.IsLocal());

  // A language stored locally has no root: its path is local, without a version.
  TeskSettings::settings().localized_local_storage = {Language::German};
  EXPECT_EQ(content.GetRoot(Language::German), "");
  EXPECT_TRUE(content.IsLocal(Language::German));
  EXPECT_EQ(content.Path(Language::German, "local", "AndroidBundles", "12"),
            "local/AndroidBundles/german.txt");
  // With false as second argument the list of locally stored languages is ignored, so German has
  // its root back.
  EXPECT_EQ(content.GetRoot(Language::German, false), "Data/Content/");
  // A locally stored language loses the leading `Data/`. French is not in the list and keeps it,
  // unless both flags are true.
  EXPECT_EQ(content.PathResource(Language::German), "Content/german.txt");
  EXPECT_EQ(content.PathResource(Language::French), "Data/Content/french.txt");
  EXPECT_EQ(content.PathResource(Language::French, true, true), "Content/french.txt");

  // "main" follows the settings' shared storage at each call.
  PathInfo shared = PathInfo::FromPostfix(".csv", false);
  EXPECT_FALSE(shared.IsUnique());
  TeskSettings::settings().global_bundle_storage_path = "https://fieldshot.example/a/";
  EXPECT_TRUE(shared.IsHttps(Language::English));
  EXPECT_EQ(shared.Path(Language::English, "", "iOSBundles", ""),
            "https://fieldshot.example/a/iOSBundles/english.csv");
  TeskSettings::settings().global_bundle_storage_path = "https://fieldshot.example/b/";
  // An empty platform folder leaves no empty part, so there is no double slash.
  EXPECT_EQ(shared.Path(Language::English, "", "", "3"),
            "https://fieldshot.example/b/3/english.csv");
  // Becoming unique cuts the tie to the shared storage: the prefix is then empty and the path has
  // no root.
  shared.SetUnique(true);
  EXPECT_EQ(shared.prefix, "");
  EXPECT_EQ(shared.GetRootForResource(Language::English), "");

  eng::Application::SetPlatform(RuntimePlatform::Android);
  // Without arguments the folder of the current platform is used, and no file name is added.
  EXPECT_EQ(PathInfo("r/", "").Path(), "r/AndroidBundles/");
  EXPECT_EQ(PathInfo::GetPlatformFolderName(RuntimePlatform::OSXPlayer), "StandaloneOSXBundles");
  EXPECT_EQ(PathInfo::GetPlatformFolderName(RuntimePlatform::LinuxPlayer), "LinuxPlayerBundles");
}

struct Module {
  // Modules are handled through this base, so its destructor must be virtual for the derived part
  // to be destroyed.
  virtual ~Module() = default;
  virtual int answer() const = 0;
};
struct RemoteConfigModule : Module {
  int answer() const override { return 42; }
};

TEST_F(Links, OptionalModulesAreFoundByName) {
  using Tesk::UsedAssemblies;
  EXPECT_TRUE(UsedAssemblies::TryGetTypes("Tesk.CloudServices").empty());
  EXPECT_EQ(UsedAssemblies::TryGetType("Tesk.CloudServices", "RemoteConfig"), nullptr);
  UsedAssemblies::Register<Module>("Tesk.CloudServices", "RemoteConfig",
                                   [] { return std::make_unique<RemoteConfigModule>(); });
  const auto* type = UsedAssemblies::TryGetType("Tesk.CloudServices", "RemoteConfig");
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(UsedAssemblies::TryGetTypes("Tesk.CloudServices").size(), 1u);
  auto made = type->Create<Module>();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->answer(), 42);
  // The lookup goes by the type given at registration, not by the object's real type, so asking
  // for the derived class gives null.
  EXPECT_EQ(type->Create<RemoteConfigModule>(), nullptr);  // registered as a Module
}

TEST_F(Links, ARetiredObjectSaysSoAndSwitchesOff) {
  auto* go = eng::GameObject::Create("OldPanel");
  // The comment is set before the first frame, because the message logged in that frame contains
  // it.
  go->AddComponent<Tesk::ObsoletedTemplateComponent>()->comment = "use NewPanel";
  Frames(1);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(Logged(Level::Error, "Game object OldPanel on scene Test are obsoleted: use NewPanel"),
            1);
}

}  // namespace
