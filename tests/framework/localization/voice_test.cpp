#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_clips.h"
#include "framework/localization/init_localization.h"
#include "localization_fixture.h"

namespace {

using Languages::Language;
using Tesk::LocalizationManager;

// A short silent 16-bit mono WAV file.
std::string SilentWav() {
  auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  const uint32_t samples = 64, rate = 8000;
  return "RIFF" + u32(36 + samples * 2) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
         u32(rate * 2) + u16(2) + u16(16) + "data" + u32(samples * 2) +
         std::string(samples * 2, '\0');
}

class VoiceTest : public test::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    setenv("LANG", "en_US", 1);
    WriteAsset("sounds/MultiLanguage/English/Welcome.wav", SilentWav());
    WriteAsset("sounds/MultiLanguage/English/OnlyEnglish.wav", SilentWav());
    WriteAsset("sounds/MultiLanguage/Russian/Welcome.wav", SilentWav());
    WriteAsset("sounds/MultiLanguage/Russian/OnlyRussian.wav", SilentWav());
    WriteAsset("sounds/NonLanguage/Kick.wav", SilentWav());
  }
};

TEST_F(VoiceTest, ClipsComeFromTheLanguageFolderThenFromTheSharedOne) {
  EXPECT_EQ(LocalizationManager::GetSound("welcome"), nullptr);
  EXPECT_EQ(Logged(eng::log::Level::Error, "You try to get the AudioClip [welcome] early."), 1);
  Tesk::InitLocalization::Init();
  auto english = LocalizationManager::GetSound("WELCOME");
  ASSERT_NE(english, nullptr);
  ASSERT_NE(LocalizationManager::GetSound("kick"), nullptr);
  EXPECT_EQ(LocalizationManager::GetSound("onlyrussian"), nullptr);
  EXPECT_EQ(Logged(eng::log::Level::Error, "Sound [onlyrussian] not found!"), 1);

  Languages::SetLanguage(Language::Russian);
  auto russian = LocalizationManager::GetSound("Welcome");
  ASSERT_NE(russian, nullptr);
  EXPECT_NE(russian, english);
  EXPECT_NE(LocalizationManager::GetSound("OnlyRussian"), nullptr);
  // What Russian lacks is heard in English.
  auto fallback = LocalizationManager::GetSound("onlyenglish");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->name(), "OnlyEnglish");
  EXPECT_EQ(Logged(eng::log::Level::Error, "not found!"), 1);
}

// The folders are the ones the shipped assets keep their sounds in.
TEST(VoiceFolders, AreTheShippedAssetsFolders) {
  const char* shipped = std::getenv("FIELDSHOT_ASSETS");
  std::string assets = shipped ? shipped : "assets";
  using Tesk::Localization::LocalizationResources;
  EXPECT_TRUE(std::filesystem::is_directory(assets + "/" +
                                            std::string(LocalizationResources::nonlanguage_path)));
}

TEST_F(VoiceTest, AddingRefusesMissingClipsAndNamesAlreadyThere) {
  auto clip = eng::AudioClips::Load(assets() + "/sounds/NonLanguage/Kick.wav");
  LocalizationManager::AddSound(clip, false);
  EXPECT_EQ(Logged(eng::log::Level::Error, "You try to add the AudioClip [Kick] early."), 1);
  Tesk::InitLocalization::Init();
  LocalizationManager::AddSound(nullptr, true);
  EXPECT_EQ(Logged(eng::log::Level::Error, "You try to add the NULL AudioClip"), 1);
  LocalizationManager::AddSound(clip, false);
  EXPECT_EQ(Logged(eng::log::Level::Exception, "Can't add sound [Kick]"), 1);
  EXPECT_EQ(LocalizationManager::GetSound("kick"), clip);
}

TEST_F(VoiceTest, WithNoSharedClipsAMissingNameIsQuietlyNothing) {
  std::filesystem::remove_all(assets() + "/sounds/NonLanguage");
  Tesk::InitLocalization::Init();
  EXPECT_EQ(LocalizationManager::GetSound("unknown"), nullptr);
  EXPECT_EQ(Logged(eng::log::Level::Error, "not found!"), 0);
}

}  // namespace
