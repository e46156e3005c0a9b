// A headless engine with a small build for the scene loader: "InitScene" first, the first
// scene "game" and a second scene "other", and a curtain template with one indicator.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/templates.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/tesk_settings.h"
#include "framework/scenes/loading_indicators.h"
#include "framework/scenes/scene_loader_base.h"
#include "framework/scenes/service_fade.h"
#include "framework/scenes/transition_handler.h"
#include "support/engine_fixture.h"

namespace scenes_test {

using Tesk::SceneManagement::SceneLoaderBase;
using Tesk::SceneManagement::ServiceFade;
using Tesk::SceneManagement::TransitionHandler;

// Sets up the loader before each test body and keeps what it reports, so a test needs only to
// choose a duration, start a change and step frames until the loader is idle.
class ScenesTest : public test::EngineTest {
 protected:
  void Started() override {
    for (const char* name : {"InitScene", "game", "other"})
      eng::SceneManager::Register(
          name, [](eng::Scene& scene) { eng::GameObject::Create(scene.name() + " root"); });
    // A derived fixture that answers false here runs the same tests without the template, so the
    // registration has to come after this question.
    if (WithCurtain())
      eng::Templates::Register("FadeScreen", [](eng::Transform* parent) {
        auto* go = eng::GameObject::Create("FadeScreen", parent);
        go->AddComponent<eng::RectTransform>()->Stretch();
        go->AddComponent<eng::CanvasGroup>();
        go->AddComponent<eng::Image>()->color = {0.1f, 0.1f, 0.1f, 1};
        auto* percent = eng::GameObject::Create("Percent", &go->transform());
        percent->AddComponent<eng::RectTransform>();
        percent->AddComponent<eng::Text>();
        percent->AddComponent<Tesk::SceneManagement::LoadingPercent>();
        // The indicator starts inactive; ShowLoadingUI is what brings it up, and HideLoadingUI
        // switches it off again.
        percent->SetActive(false);
        return go;
      });
    SceneLoaderBase::Link();
    // The listener captures this fixture and appends each report, so the list covers the whole
    // test and not just the latest change.
    SceneLoaderBase::AddOnLoadProgressChange([this](float p) { progress.push_back(p); });
  }
  virtual bool WithCurtain() const { return true; }
  void Load(const char* scene) { eng::SceneManager::LoadScene(scene); }
  std::string Active() const { return SceneLoaderBase::GetCurrentSceneName(); }
  void Duration(float seconds) { Tesk::TeskSettings::settings().transition_duration = seconds; }
  // A frame is 0.02 s, so the default limit is 8 s, longer than the loader's five-second wait for
  // an ad. The result is false if the loader is still busy at the limit, which is why callers
  // assert it.
  bool UntilIdle(int max_frames = 400) {
    return FramesUntil([] { return !SceneLoaderBase::IsLoadingLevel(); }, max_frames);
  }
  int Errors(std::string_view text) const { return Logged(eng::log::Level::Error, text); }

  // Reports in order of arrival. It is empty until the first one, so check the size or be sure of
  // a report before reading front() or back().
  std::vector<float> progress;
};

}  // namespace scenes_test
