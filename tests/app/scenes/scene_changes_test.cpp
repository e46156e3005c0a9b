// The real program's scene changes where the loader meets the service panels: a switch at run
// time to a scene the build lacks, the back key during the start-up change, and the byte
// message of a download behind the curtain. The program runs in this process, from InitScene,
// on the software renderer, so that the test can switch scenes, press keys and read pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/loadable.h"
#include "framework/core/service_container.h"
#include "framework/core/tesk_debug.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/localization_manager.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/service_fade.h"
#include "framework/ui/service_message.h"
#include "framework/ui/warning_panel.h"
#include "game/shell/game_manager.h"
#include "game/shell/menu_controller.h"
#include "program_run.h"

namespace {

using test::Frames;

using Tesk::ServiceMessage;
using Tesk::WarningPanel;
using Tesk::SceneManagement::SceneLoaderBase;
using Tesk::SceneManagement::ServiceFade;

class SceneChanges : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::log::SetConsole(false);
    eng::log::AddListener([this](eng::log::Level level, std::string_view line) {
      lines_.push_back({level, std::string(line)});
    });
    eng::EngineOptions o = test::HeadlessProgramOptions(dir_);
    ASSERT_EQ(app::StartProgram(o, "test"), 0);
  }
  void TearDown() override { eng::Engine::Shutdown(); }
  // The menu, taking taps: no change of layout or scene under way.
  static bool InMenu() {
    GameManager* game = GameManager::Instance();
    return game && game->currentLayout == Scenes::Menu && !game->loading &&
           !SceneLoaderBase::IsLoadingLevel() && !ServiceFade::active();
  }
  static bool UntilMenu(int max_frames) {
    for (int i = 0; i < max_frames && !InMenu(); ++i) eng::Engine::Frame();
    return InMenu();
  }
  static void Press(const char* key) {
    eng::Input::PushKey(eng::Input::KeyFromName(key));
    eng::Engine::Frame();
    eng::Input::PushKey(eng::Input::KeyFromName(key), false);
  }
  static void Tap(float x, float y) {
    eng::Input::PushDown(0, x, y);
    eng::Engine::Frame();
    eng::Input::PushUp(0, x, y);
    eng::Engine::Frame();
  }
  // The warning panels open on the service canvas, oldest first.
  static std::vector<WarningPanel*> OpenPanels() {
    std::vector<WarningPanel*> panels, open;
    Tesk::ServiceContainer::canvas()->gameObject()->GetComponentsInChildren(panels);
    for (WarningPanel* p : panels)
      if (!p->disposed()) open.push_back(p);
    return open;
  }
  static bool ExitScreenShown() {
    return MenuController::Instance() && MenuController::Instance()->IsExitScreenShown();
  }
  // The frame as drawn, top-left origin.
  static SDL_Color PixelAt(int x, int y) {
    eng::SurfacePtr frame = eng::Window::Get()->CaptureSurface(1);
    if (!frame) return {0, 0, 0, 0};
    auto* p = static_cast<const Uint8*>(frame->pixels) + (frame->h - 1 - y) * frame->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // With FIELDSHOT_PANEL_SHOTS naming a folder, the frame is written there.
  static void Shot(const std::string& name) {
    if (const char* folder = std::getenv("FIELDSHOT_PANEL_SHOTS"))
      eng::Window::Get()->CaptureNow(std::string(folder) + "/scene_changes_" + name + ".png");
  }
  int Logged(eng::log::Level level, std::string_view text) const {
    int n = 0;
    for (const auto& [l, line] : lines_)
      if (l == level && line.find(text) != std::string::npos) ++n;
    return n;
  }

  std::vector<std::pair<eng::log::Level, std::string>> lines_;
  test::ProgramDataDir dir_{"scene-changes"};
};

TEST_F(SceneChanges, ASwitchToAMissingSceneFallsBackToTheFirstSceneAndItsMenu) {
  eng::Engine::Boot();
  ASSERT_TRUE(UntilMenu(1000));
  ASSERT_TRUE(SceneLoaderBase::SwitchToScene("nowhere"));
  EXPECT_TRUE(UntilMenu(600));
  EXPECT_EQ(Logged(eng::log::Level::Error, "Scene 'nowhere' couldn't be loaded"), 1);
  EXPECT_TRUE(OpenPanels().empty());
}

TEST_F(SceneChanges, WithTheFirstSceneMissingTooTheNoConnectionPanelWaitsOverTheCurtain) {
  eng::Engine::Boot();
  ASSERT_TRUE(UntilMenu(1000));
  // The build has the first scene at start, or the program would have refused to run.
  Tesk::TeskSettings::settings().first_scene_name = "MainMenu";
  ASSERT_TRUE(SceneLoaderBase::SwitchToScene("nowhere"));
  Frames(60);
  EXPECT_EQ(Logged(eng::log::Level::Error, "First scene MainMenu are not found."), 1);
  EXPECT_FALSE(SceneLoaderBase::IsLoadingLevel()) << "the loader takes the next switch";
  std::vector<WarningPanel*> panels = OpenPanels();
  ASSERT_EQ(panels.size(), 1u);
  WarningPanel* offline = panels[0];
  EXPECT_EQ(offline->accept_caption->text, "Retry");
  // The panel's cream body in the middle, the closed curtain (dimmed by the backdrop) at the
  // edge: not the half-changed scene.
  EXPECT_TRUE(ServiceFade::active());
  EXPECT_FLOAT_EQ(ServiceFade::alpha(), 1);
  Shot("no_connection");
  SDL_Color middle = PixelAt(640, 360);
  EXPECT_GT(middle.r, 200);
  EXPECT_GT(middle.g, 200);
  // The sky, the hills and the ground would differ; the curtain is one dark colour.
  for (auto [x, y] : {std::pair{60, 360}, std::pair{1220, 40}, std::pair{60, 680}}) {
    SDL_Color edge = PixelAt(x, y);
    EXPECT_LT(edge.r + edge.g + edge.b, 120) << x << "," << y;
    EXPECT_EQ(edge.b, PixelAt(60, 360).b) << x << "," << y;
  }

  // Nothing beneath the panel takes a tap: the menu's play button is under its message.
  Tap(640, 392);
  Frames(30);
  EXPECT_EQ(GameManager::Instance()->currentLayout, Scenes::Menu);

  // The back key asks whether to quit, above the panel; the game's own question stays shut.
  Press("Escape");
  Frames(10);
  panels = OpenPanels();
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[1]->warning_text->text, "Do you want to quit ?");
  EXPECT_FALSE(ExitScreenShown());
  Shot("quit_question");
  middle = PixelAt(640, 360);
  EXPECT_GT(middle.r, 200) << "the question draws on top";
  Press("Escape");
  Frames(40);
  EXPECT_EQ(OpenPanels(), std::vector<WarningPanel*>{offline});
  EXPECT_FALSE(ExitScreenShown());

  // Retry goes to the first scene once the build has it. A quick change ends while the panel
  // is still on its way out: the back key then asks nothing of it.
  Tesk::TeskSettings::settings().first_scene_name = "game";
  Tesk::TeskSettings::settings().transition_duration = 0;
  offline->accept_button->Press();
  for (int i = 0; i < 100 && SceneLoaderBase::IsLoadingLevel(); ++i) eng::Engine::Frame();
  Press("Escape");
  EXPECT_TRUE(OpenPanels().empty());
  EXPECT_TRUE(UntilMenu(600));
  EXPECT_TRUE(OpenPanels().empty());
  EXPECT_FALSE(ServiceFade::active());
}

TEST_F(SceneChanges, TheBackKeyDuringTheStartUpChangeDoesNothing) {
  Tesk::Utility::TeskDebugExtensions::SetEnabled(Tesk::Utility::TeskDebug::SceneLoader, true);
  eng::Engine::Boot();
  // Every frame from the first until the change is complete and the curtain starts to open.
  int frames = 0;
  for (; frames < 1000 && (frames < 2 || SceneLoaderBase::IsLoadingLevel()); ++frames) {
    Press("Escape");
    EXPECT_TRUE(OpenPanels().empty()) << "frame " << frames;
    EXPECT_FALSE(ExitScreenShown()) << "frame " << frames;
  }
  EXPECT_GT(frames, 10);
  ASSERT_TRUE(UntilMenu(200));
  EXPECT_FALSE(ExitScreenShown());
  EXPECT_EQ(Logged(eng::log::Level::Info, "Apply TransitionHandlerMain"), 1);
  EXPECT_EQ(Logged(eng::log::Level::Error, "There is still a transition"), 0);
}

// A download of a known size, 40 frames long.
class Download final : public Tesk::SceneManagement::LoadableObject {
 public:
  Download() : LoadableObject("https://updates.example/pack") { content_length = 3407872; }
  float progress() const override { return float(steps) / 40; }
  int steps = 0;

 protected:
  Tesk::SceneManagement::RoutinePtr GetInstruction() override {
    return [](Download* self) -> eng::Routine {
      while (self->steps < 40) {
        ++self->steps;
        co_await eng::NextFrame{};
      }
    }(this)
                                     .ToEnumerator();
  }
};

TEST_F(SceneChanges, ADownloadBehindTheCurtainShowsItsBytesAtTheLowerCentre) {
  // Texts from a table that is not there yet: the framework's own table still answers.
  Tesk::TeskSettings::settings().locale_text_format = 1;
  auto download = std::make_shared<Download>();
  // Queued as the texts are, by a start-up hook in InitScene.
  eng::Engine::AddStartupHook(eng::HookTiming::AfterSceneLoad, "download",
                              [download] { download->LoadOnZeroScene(); });
  eng::Engine::Boot();
  const std::string message = " Please wait, the update is downloading.";  // the table's text
  std::vector<std::string> shown;
  for (int i = 0; i < 1000 && !InMenu(); ++i) {
    eng::Engine::Frame();
    ServiceMessage* agent = ServiceMessage::Instance();
    if (!agent || !agent->gameObject()->activeSelf()) continue;
    if (shown.empty()) {
      auto* rect = agent->GetComponent<eng::RectTransform>();
      EXPECT_EQ(rect->anchorMin(), (eng::Vec2{0.5f, 0}));
      EXPECT_EQ(rect->pivot(), (eng::Vec2{0.5f, 0}));
      EXPECT_EQ(agent->message->alignment, eng::TextAnchor::UpperRight);
    }
    shown.push_back(agent->message->text);
    if (shown.size() == 20) Shot("byte_message");
  }
  ASSERT_TRUE(InMenu());
  EXPECT_TRUE(download->isDone());
  ASSERT_GE(shown.size(), 30u);
  EXPECT_EQ(shown.front(), "0.08/3.25 Mb" + message);
  EXPECT_EQ(shown.back(), "3.25/3.25 Mb" + message);
  ServiceMessage* agent = ServiceMessage::Instance();
  EXPECT_FALSE(agent && agent->gameObject()->activeSelf()) << "hidden when done";
  EXPECT_EQ(Logged(eng::log::Level::Error, "early"), 0);
}

// Loads for `frames` frames, reporting `progress` (any value) and throwing at `throw_at`.
class Misbehaving final : public Tesk::SceneManagement::LoadableObject {
 public:
  Misbehaving(int frames, float progress, int throw_at = -1)
      : LoadableObject("misbehaving"), frames_(frames), progress_(progress), throw_at_(throw_at) {}
  float progress() const override { return progress_; }

 protected:
  Tesk::SceneManagement::RoutinePtr GetInstruction() override {
    return [](Misbehaving* self) -> eng::Routine {
      for (int i = 0; self->frames_ < 0 || i < self->frames_; ++i) {
        if (i == self->throw_at_) throw std::runtime_error("broken download");
        co_await eng::NextFrame{};
      }
    }(this)
                                        .ToEnumerator();
  }

 private:
  int frames_;
  float progress_;
  int throw_at_;
};

class ThrowingOffer final : public Tesk::SceneManagement::ISceneOffer {
 public:
  bool IsEmpty() override { return false; }
  bool IsValid() override { return true; }
  int32_t priority() override { return 50; }
  Tesk::SceneManagement::OfferReply TryShow(const std::string&, const std::string&) override {
    throw std::runtime_error("offer failed");
  }
  const std::vector<std::string>* ScenesList() override { return nullptr; }
  std::string OfferScene() override { return {}; }
};

struct BadInput {
  const char* name;
  std::function<void()> in_init_scene;  // run by a start-up hook, where the texts queue
  const char* logged;                   // the line it gets
  eng::log::Level level;
};

class BadInputs : public SceneChanges, public ::testing::WithParamInterface<BadInput> {};

TEST_P(BadInputs, TheStartStillReachesTheMenuInBoundedTime) {
  const BadInput& bad = GetParam();
  Tesk::Utility::TeskDebugExtensions::SetEnabled(Tesk::Utility::TeskDebug::SceneLoader, true);
  std::vector<float> progress;
  eng::Engine::AddStartupHook(eng::HookTiming::AfterSceneLoad, "bad input", [&] {
    bad.in_init_scene();
    SceneLoaderBase::AddOnLoadProgressChange([&](float p) { progress.push_back(p); });
  });
  eng::Engine::Boot();
  // The longest, a loadable that never moves, is given up after 30 s.
  EXPECT_TRUE(UntilMenu(1800)) << bad.name;
  EXPECT_GE(Logged(bad.level, bad.logged), 1) << bad.name;
  EXPECT_TRUE(OpenPanels().empty());
  ASSERT_FALSE(progress.empty());
  for (float p : progress) EXPECT_TRUE(p >= 0 && p <= 1) << p;
  for (const char* target : {"", "None"}) EXPECT_FALSE(SceneLoaderBase::SwitchToScene(target));
  EXPECT_EQ(Logged(eng::log::Level::Error, "Switch to Null scene is impossible!"), 2);
  EXPECT_TRUE(InMenu());
}

using Level = eng::log::Level;
INSTANTIATE_TEST_SUITE_P(
    Start, BadInputs,
    ::testing::Values(
        BadInput{"Throws", [] { std::make_shared<Misbehaving>(10, 0.5f, 3)->LoadOnZeroScene(); },
                 "Loadable", Level::Exception},
        BadInput{"NeverEnds", [] { std::make_shared<Misbehaving>(-1, 0.3f)->LoadOnZeroScene(); },
                 "showed no progress for 30 s", Level::Error},
        BadInput{"ProgressAboveOne",
                 [] { std::make_shared<Misbehaving>(20, 7.f)->LoadOnZeroScene(); },
                 "Load resources for scene done!", Level::Info},
        BadInput{"ProgressNaN", [] { std::make_shared<Misbehaving>(20, NAN)->LoadOnZeroScene(); },
                 "Load resources for scene done!", Level::Info},
        BadInput{"ListenerThrows",
                 [] {
                   SceneLoaderBase::AddOnLoadProgressChange(
                       [](float) { throw std::runtime_error("listener"); });
                 },
                 "OnLoadProgressChange", Level::Exception},
        BadInput{"OfferThrows",
                 [] { SceneLoaderBase::AddOffer(std::make_shared<ThrowingOffer>()); }, "offer",
                 Level::Exception}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
