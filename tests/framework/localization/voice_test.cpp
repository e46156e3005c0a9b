/*
 * Checks where voice clips come from: the folder of the current language, then the shared folder,
 * and English for what another language lacks. Init and SetLanguage make the clips ready before
 * they return, so the tests look them up without running frames. Names match in either case. Calls
 * made before Init are refused with an error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clips.h"
#include "framework/localization/init_localization.h"
#include "localization_fixture.h"
#include "support/silent_wav.h"

namespace {

using Languages::Language;
using Tesk::LocalizationManager;

class VoiceTest : public test::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    setenv("LANG", "en_US", 1);
    // One name is in both languages, one in each language alone and one in the shared folder, so
    // each step of the search has a clip that only it can find.
    WriteAsset("sounds/MultiLanguage/English/Welcome.wav", test::SilentWav());
    WriteAsset("sounds/MultiLanguage/English/OnlyEnglish.wav", test::SilentWav());
    WriteAsset("sounds/MultiLanguage/Russian/Welcome.wav", test::SilentWav());
    WriteAsset("sounds/MultiLanguage/Russian/OnlyRussian.wav", test::SilentWav());
    WriteAsset("sounds/NonLanguage/Kick.wav", test::SilentWav());
  }
};

TEST_F(VoiceTest, ClipsComeFromTheLanguageFolderThenFromTheSharedOne) {
  EXPECT_EQ(LocalizationManager::GetSound("welcome"), nullptr);
  EXPECT_EQ(Logged(eng::log::Level::Error, "You try to get the AudioClip [welcome] early."), 1);
  Tesk::InitLocalization::Init();
  auto english = LocalizationManager::GetSound("WELCOME");
  ASSERT_NE(english, nullptr);
  ASSERT_NE(LocalizationManager::GetSound("kick"), nullptr);
  // English is the current language, and Russian clips are not searched for it.
  EXPECT_EQ(LocalizationManager::GetSound("onlyrussian"), nullptr);
  EXPECT_EQ(Logged(eng::log::Level::Error, "Sound [onlyrussian] not found!"), 1);

  Languages::SetLanguage(Language::Russian);
  auto russian = LocalizationManager::GetSound("Welcome");
  ASSERT_NE(russian, nullptr);
  // The same name now gives another clip, so the English one was not kept.
  EXPECT_NE(russian, english);
  EXPECT_NE(LocalizationManager::GetSound("OnlyRussian"), nullptr);
  // What Russian lacks is heard in English.
  auto fallback = LocalizationManager::GetSound("onlyenglish");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->name(), "OnlyEnglish");
  // Still the one error from the English part: falling back to English logs nothing.
  EXPECT_EQ(Logged(eng::log::Level::Error, "not found!"), 1);
}

// The folders are the ones the shipped assets keep their sounds in.
TEST(VoiceFolders, AreTheShippedAssetsFolders) {
  // The variable points to the assets; without it the folder is sought relative to the working
  // directory.
  const char* shipped = std::getenv("FIELDSHOT_ASSETS");
  std::string assets = shipped ? shipped : "assets";
  using Tesk::Localization::LocalizationResources;
  EXPECT_TRUE(std::filesystem::is_directory(assets + "/" +
                                            std::string(LocalizationResources::nonlanguage_path)));
}

TEST_F(VoiceTest, AddingRefusesMissingClipsAndNamesAlreadyThere) {
  auto clip = eng::AudioClips::Load(assets() + "/sounds/NonLanguage/Kick.wav");
  // Too early: nothing is added, so the clip found further down comes from the shared folder.
  LocalizationManager::AddSound(clip, false);
  EXPECT_EQ(Logged(eng::log::Level::Error, "You try to add the AudioClip [Kick] early."), 1);
  Tesk::InitLocalization::Init();
  LocalizationManager::AddSound(nullptr, true);
  EXPECT_EQ(Logged(eng::log::Level::Error, "You try to add the NULL AudioClip"), 1);
  // Init has already read Kick from the shared folder, so the name is taken. The lookup below
  // gives this very clip, as both were loaded from the same file.
  LocalizationManager::AddSound(clip, false);
  EXPECT_EQ(Logged(eng::log::Level::Exception, "Can't add sound [Kick]"), 1);
  EXPECT_EQ(LocalizationManager::GetSound("kick"), clip);
}

TEST_F(VoiceTest, WithNoSharedClipsAMissingNameIsQuietlyNothing) {
  // Removed before Init, which reads the folder.
  std::filesystem::remove_all(assets() + "/sounds/NonLanguage");
  Tesk::InitLocalization::Init();
  EXPECT_EQ(LocalizationManager::GetSound("unknown"), nullptr);
  // Unlike in the first test, a missing name logs no error when there are no shared clips at all.
  EXPECT_EQ(Logged(eng::log::Level::Error, "not found!"), 0);
}

}  // namespace
