/*
 * Checks vibration and the button click against a fake device that records native calls. Each test
 * sets the device's flags, installs it as the backend and then compares the recorded calls with
 * the setting, the stored preference or the log. The flags must be right before the first
 * vibration, because a failure there turns vibration off for the rest of the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_test_fixture.h"
#include "engine/platform/native_bridge.h"
#include "framework/audio/button_click_sound.h"

namespace {

using Tesk::Vibration;

// A device that records the native calls.
struct FakeDevice final : eng::NativeBridge::Backend {
  // By default the device works; clearing one flag makes a single stage fail: the platform, the
  // class lookup or the call.
  bool android = true, has_class = true, call_ok = true;
  std::vector<std::string> calls;
  bool isAndroid() const override { return android; }
  bool HasClass(std::string_view) override { return has_class; }
  bool CallStatic(std::string_view, std::string_view method,
                  std::span<const int64_t> args) override {
    // Only the first argument is kept, so a pattern of 10, 20, 10 is recorded as
    // "VibratePattern:10", and a call without arguments as its bare name. The entry is added
    // before the result is returned, so failed calls are listed too.
    calls.push_back(std::string(method) + (args.empty() ? "" : ":" + std::to_string(args[0])));
    return call_ok;
  }
};

class VibrationTest : public test::FrameworkAudioTest {
 protected:
  FakeDevice device;
};

TEST_F(VibrationTest, OffAndroidNothingVibratesButTheSettingIsKept) {
  device.android = false;
  eng::NativeBridge::SetBackend(&device);
  eng::Prefs::SetInt("vibroEnabled", 0);
  EXPECT_FALSE(Vibration::IsEnabled());
  Vibration::SetEnabled(true, true);
  // IsEnabled follows the setting even where the platform cannot vibrate; IsAllowPlatform below is
  // what reports the platform.
  EXPECT_TRUE(Vibration::IsEnabled());
  EXPECT_EQ(eng::Prefs::GetInt("vibroEnabled", 0), 1);
  Vibration::Vibrate(20);
  EXPECT_TRUE(device.calls.empty());
  EXPECT_FALSE(Vibration::IsAllowPlatform());
}

TEST_F(VibrationTest, ClickPlaysItsSoundAndVibratesOnlyWhenEnabled) {
  eng::NativeBridge::SetBackend(&device);
  eng::Prefs::SetInt("vibroEnabled", 0);
  Tesk::ButtonClickSound::Play();
  EXPECT_TRUE(Tesk::Audio::AudioControllerBase::IsSoundPlaying("Button - Click"));
  EXPECT_TRUE(device.calls.empty());

  Vibration::SetEnabled(true);
  Tesk::ButtonClickSound::Play();
  // The one entry belongs to the second click, as the first came while vibration was disabled.
  EXPECT_EQ(device.calls, (std::vector<std::string>{"Vibrate:20"}));
}

TEST_F(VibrationTest, ClickIsHeardThroughTheGlobalPause) {
  Tesk::Audio::AudioControllerBase::Pause(true);
  Tesk::ButtonClickSound::Play();
  auto sound = Group(0).GetPlaying("Button - Click");
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->IgnoreListenerPause());
}

TEST_F(VibrationTest, MissingNativeClassTurnsVibrationOffForTheRun) {
  device.has_class = false;
  eng::NativeBridge::SetBackend(&device);
  int events = 0;
  Vibration::AddOnVibroEnabled(Tesk::Delegate<void(bool)>([&](bool) { ++events; }));
  // The missing class is discovered at this first use, not when the backend is installed.
  Vibration::Vibrate(20);
  EXPECT_EQ(Vibration::validState(), Vibration::code_invalid);
  EXPECT_FALSE(Vibration::IsEnabled());
  Vibration::SetEnabled(true, true);
  EXPECT_FALSE(Vibration::IsEnabled());
  // The wish to enable is still stored, although IsEnabled stays false in this run.
  EXPECT_EQ(eng::Prefs::GetInt("vibroEnabled", 0), 1);
  // Vibrate and SetEnabled together raise a single event.
  EXPECT_EQ(events, 1);
  // The class is available now, but the invalid state sticks and no call goes out.
  device.has_class = true;
  Vibration::Vibrate(20);
  EXPECT_TRUE(device.calls.empty());
}

TEST_F(VibrationTest, FailedNativeCallIsLoggedAndTurnsVibrationOff) {
  device.call_ok = false;
  eng::NativeBridge::SetBackend(&device);
  Vibration::VibratePattern({10, 20, 10});
  EXPECT_EQ(device.calls, (std::vector<std::string>{"VibratePattern:10"}));
  EXPECT_EQ(Logged(eng::log::Level::Error, "Vibration: com.vozurovevov.nativevibration"), 1);
  Vibration::Cancel();
  // Cancel adds no entry, since the failed call has already shut off native calls.
  EXPECT_EQ(device.calls.size(), 1u);
}

}  // namespace
