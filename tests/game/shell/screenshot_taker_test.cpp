// F12 screenshots: heard from the game's key listener, written at twice the screen size, and
// named by the local time with a suffix only when that name is taken.
#include "game/shell/screenshot_taker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/input.h"
#include "engine/render/render_fixture.h"
#include "game/shell/key_listener.h"

namespace {

using ScreenshotTest = test::RenderTest;

TEST_F(ScreenshotTest, ANameTakenThisRunOrOnDiskGetsASuffix) {
  const std::string folder = dataDir();
  eng::DateTime at;
  at.hour = 9, at.minute = 5, at.second = 7;
  EXPECT_EQ(ScreenShotTaker::FilePath(folder, at), folder + "/Sccreenshot_9-5-7.png");
  // The first capture is not written yet: the name given is taken all the same.
  EXPECT_EQ(ScreenShotTaker::FilePath(folder, at), folder + "/Sccreenshot_9-5-7_2.png");
  at.second = 8;
  EXPECT_EQ(ScreenShotTaker::FilePath(folder, at), folder + "/Sccreenshot_9-5-8.png");
  // A file left by an earlier run, two of them.
  at.hour = 23;
  eng::Files::Write(folder + "/Sccreenshot_23-5-8.png", "x");
  eng::Files::Write(folder + "/Sccreenshot_23-5-8_2.png", "x");
  EXPECT_EQ(ScreenShotTaker::FilePath(folder, at), folder + "/Sccreenshot_23-5-8_3.png");
}

TEST_F(ScreenshotTest, F12SavesOneScreenshotAPressAtTwiceTheScreenSize) {
  eng::GameObject::Create("KeyListener")->AddComponent<KeyListener>();
  eng::GameObject::Create("ScreenShotTaker")->AddComponent<ScreenShotTaker>();
  // The scene loaded again brings a second taker, which stays silent.
  eng::GameObject::Create("ScreenShotTaker")->AddComponent<ScreenShotTaker>();
  Frames(1);
  const eng::KeyCode f12 = eng::Input::KeyFromName("F12");
  for (int press = 0; press < 2; ++press) {
    eng::Input::PushKey(f12, true);
    Frames(1);
    eng::Input::PushKey(f12, false);
    Frames(1);
  }
  EXPECT_EQ(Logged(eng::log::Level::Info, "Screenshot taken"), 2);
  std::set<std::string> shots;
  for (auto& entry : std::filesystem::directory_iterator(eng::Paths::persistentDataPath()))
    if (entry.path().filename().string().starts_with("Sccreenshot_"))
      shots.insert(entry.path().string());
  ASSERT_EQ(shots.size(), 2u);  // within one second the second has a suffix
  auto bytes = eng::Files::Read(*shots.begin(), eng::ReadLimits::kImage);
  int w = 0, h = 0;
  ASSERT_TRUE(bytes && eng::EncodedImageSize(*bytes, &w, &h));
  EXPECT_EQ(w, 2 * kWidth);
  EXPECT_EQ(h, 2 * kHeight);
}

}  // namespace
