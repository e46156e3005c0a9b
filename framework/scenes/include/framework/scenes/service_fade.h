// The full-screen curtain every scene transition closes and opens: cloned from the
// "FadeScreen" template as the first child of the service canvas, so it outlives the scene
// it hides. Its direct children are the loading indicators.
#pragma once

#include <algorithm>
#include <list>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "framework/core/agent_object.h"
#include "framework/core/delegate.h"

namespace eng {
class CanvasGroup;
class Graphic;
}  // namespace eng

namespace Tesk::SceneManagement {

// Told when the screen starts to darken and when it has become fully visible again.
class IFadeCallbackReceiver {
 public:
  virtual ~IFadeCallbackReceiver() = default;
  virtual void OnScreenBeganToGetDark() = 0;
  virtual void OnScreenBecameFullyVisible() = 0;
};

class ServiceFade final : public AgentObject<ServiceFade> {
 public:
  static constexpr std::string_view template_path = "FadeScreen";

  // Fades the curtain to `target_alpha` (0 transparent, 1 opaque) over `duration` seconds of
  // unscaled time; a running fade is finished first. A transparent `background_color` keeps
  // the template's colour. Returns the fade's routine, or an empty handle when it was done at
  // once (the callback has then run).
  static eng::RoutineHandle FadeScreen(float target_alpha, float duration, Action callback,
                                       eng::Color background_color = {0, 0, 0, 0});
  // Cuts a running fade short and sets the opacity at once.
  static void SetAlpha(float target_alpha);
  static void ShowLoadingUI();
  static void HideLoadingUI();

  static void AddReceiver(IFadeCallbackReceiver* receiver);
  static void RemoveReceiver(IFadeCallbackReceiver* receiver);
  template <class T>
  static void RemoveReceiver() {
    receivers().remove_if([](IFadeCallbackReceiver* r) { return dynamic_cast<T*>(r); });
  }
  template <class T>
  static T* FindReceiver() {
    for (IFadeCallbackReceiver* r : receivers())
      if (auto* typed = dynamic_cast<T*>(r)) return typed;
    return nullptr;
  }

  [[deprecated]] static eng::RoutineHandle SceneTransition(bool open, Action callback,
                                                           float fade_time) {
    return FadeScreen(open ? 0.f : 1.f, fade_time, std::move(callback));
  }

  // The state dump's view: the curtain's opacity and whether it is shown.
  static float alpha();
  static bool active();
  static bool fading();

  eng::CanvasGroup* fade_group = nullptr;
  std::vector<eng::Handle<eng::GameObject>> children;
  eng::Graphic* background = nullptr;
  eng::Color default_color{0, 0, 0, 1};

 protected:
  void AgentAwake() override;

 private:
  class FadeJob;
  static std::list<IFadeCallbackReceiver*>& receivers();
  static ServiceFade* EnsureCurtain();
  static void FinishRunningFade();
  static void TellDark();
  static void TellVisible();
};

}  // namespace Tesk::SceneManagement
