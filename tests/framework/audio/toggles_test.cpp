/*
 * Checks the settings switches that mute sound groups, mute everything or turn vibration off. Each
 * test wakes a switch, reads the position it took from the current state, then flips it and looks
 * at the groups, the listener volume or the stored preferences. The switches are inverted: on
 * means muted, or vibration disabled.
 */
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/platform/native_bridge.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio/audio_toggle.h"

namespace {

using Tesk::Audio::AudioToggle;

struct AndroidDevice final : eng::NativeBridge::Backend {
  bool isAndroid() const override { return true; }
  bool HasClass(std::string_view) override { return true; }
  bool CallStatic(std::string_view, std::string_view, std::span<const int64_t>) override {
    return true;
  }
};

class TogglesTest : public test::FrameworkAudioTest {
 protected:
  // A switch as a scene sets it up: its fields are set before it wakes.
  AudioToggle* Make(AudioToggle::Toggles type) {
    auto* go = eng::GameObject::Create("toggle");
    // The object has to be inactive before components are added, or the switch could wake with its
    // type not yet chosen.
    go->SetActive(false);
    go->AddComponent<eng::RectTransform>();
    toggle = go->AddComponent<eng::Toggle>();
    // The toggle starts off without telling listeners, so a test that finds it on knows the switch
    // set it while waking.
    toggle->SetIsOnWithoutNotify(false);
    auto* audio = go->AddComponent<AudioToggle>();
    audio->ToggleType = type;
    go->SetActive(true);
    return audio;
  }
  // This points at the toggle from the latest Make call; an earlier one is no longer reachable
  // through it.
  eng::Toggle* toggle = nullptr;
};

TEST_F(TogglesTest, GroupSwitchShowsTheMuteAndMutesWithoutStoring) {
  Group(2).Mute(true);
  auto* music = Make(AudioToggle::Toggles::Music);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(music->gameObject()->activeSelf());

  Make(AudioToggle::Toggles::FX);
  EXPECT_FALSE(toggle->isOn());
  toggle->set_isOn(true);
  EXPECT_TRUE(Group(0).IsMuted());
  EXPECT_FALSE(Group(1).IsMuted());
  // The mute acts on the running group only and leaves no key in the preferences.
  EXPECT_FALSE(eng::Prefs::HasKey("teskgroupmutedFX"));
}

TEST_F(TogglesTest, SoundSwitchStoresTheMasterMute) {
  Make(AudioToggle::Toggles::Sounds);
  toggle->set_isOn(true);
  EXPECT_EQ(eng::AudioListener::volume(), 0);
  // The fallback is 1, so a missing key would fail this check rather than pass as muted.
  EXPECT_EQ(eng::Prefs::GetFloat("TeskMainVolume", 1), 0);
  toggle->set_isOn(false);
  EXPECT_EQ(eng::AudioListener::volume(), 1);
}

TEST_F(TogglesTest, VibrationSwitchHidesOffAndroidAndStoresOnIt) {
  auto* hidden = Make(AudioToggle::Toggles::Vibro);
  EXPECT_FALSE(hidden->gameObject()->activeSelf());
  auto* old = Make(AudioToggle::Toggles::MusicDeprecated);
  EXPECT_FALSE(old->gameObject()->activeSelf());

  AndroidDevice device;
  eng::NativeBridge::SetBackend(&device);
  // The setting is written before the switch is made, because the switch takes its position from
  // it on waking. A stored 0 shows as on.
  eng::Prefs::SetInt("vibroEnabled", 0);
  auto* shown = Make(AudioToggle::Toggles::Vibro);
  EXPECT_TRUE(shown->gameObject()->activeSelf());
  EXPECT_TRUE(toggle->isOn());
  toggle->set_isOn(false);
  EXPECT_TRUE(Tesk::Vibration::IsEnabled());
  // Turning the switch off enables vibration and writes 1 over the stored 0.
  EXPECT_EQ(eng::Prefs::GetInt("vibroEnabled", 0), 1);
}

}  // namespace
