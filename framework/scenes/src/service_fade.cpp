/*
 * Darkens and clears the screen by moving the alpha of one curtain object. FadeScreen creates the
 * curtain if needed, ends a running fade, then starts a FadeJob or sets the alpha at once. At most
 * one job is registered at a time; it steps the alpha each frame, hides a transparent curtain and
 * runs the caller's callback. Receivers hear when darkening starts and when the screen is clear.
 * Without a curtain template the notices and the callback still come, so callers that wait for
 * them go on.
 */
#include "framework/scenes/service_fade.h"

#include <algorithm>
#include <cmath>

#include "engine/core/process_state.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "framework/core/catched_exception.h"
#include "framework/core/routine_runner.h"
#include "framework/core/service_container.h"
#include "scene_log.h"

namespace Tesk::SceneManagement {

class ServiceFade::FadeJob final : public eng::IEnumerator {
 public:
  // Needs a duration above 0, which FadeScreen checks, because the constructor divides by it.
  FadeJob(float target_alpha, float duration, Action callback_)
      : alpha(std::clamp(target_alpha, 0.f, 1.f)), callback(std::move(callback_)) {
    ServiceFade* fade = Instance();
    float from = fade && fade->fade_group ? fade->fade_group->alpha : 0;
    // Alpha change per second: from 0.25 to 1 in 0.5 seconds gives 1.5.
    multiplier = std::fabs(alpha - from) / duration;
  }

  bool MoveNext() override {
    ServiceFade* fade = Instance();
    eng::CanvasGroup* group = fade ? fade->fade_group : nullptr;
    // The fade also ends here when the alpha is already at its target or the curtain has gone, so
    // the callback is not left waiting.
    if (multiplier > 0 && group && group->alpha != alpha) {
      // Unscaled time keeps the fade moving while game time is paused. At 1.5 per second, a 0.1
      // second frame moves 0.25 to 0.4; min and max stop the last step exactly on the target,
      // which the equality test above relies on.
      float step = eng::Time::unscaledDeltaTime() * multiplier;
      group->alpha = group->alpha < alpha ? std::min(alpha, group->alpha + step)
                                          : std::max(alpha, group->alpha - step);
      return true;
    }
    End();
    return false;
  }

  // Ended in its own time: the curtain goes when transparent, and the callback runs once.
  void End() {
    // Cleared first, so a callback that starts the next fade does not find this one still
    // registered.
    State().job.reset();
    if (alpha < 0.01f) {
      if (ServiceFade* fade = Instance()) fade->gameObject()->SetActive(false);
      TellVisible();
    }
    RunCallback();
  }

  // Cut short by a newer fade: its routine stops and its callback runs now.
  void Finish() {
    // The alpha stays where the cut left it, and neither the hiding nor the visible notice of End
    // takes place.
    multiplier = 0;
    RoutineRunner::Stop(handle);
    RunCallback();
  }

  void RunCallback() {
    // Moved out before the call, so a second RunCallback, even one made from inside the callback,
    // finds nothing to run.
    Action done = std::move(callback);
    callback = nullptr;
    if (!done) return;
    try {
      done();
    } catch (...) {
      CatchedException::Log("Service Fade Callback");
    }
  }

  struct FadeState {
    std::shared_ptr<FadeJob> job;
    // Plain pointers that are not owned; a receiver must be removed before it is destroyed.
    std::list<IFadeCallbackReceiver*> receivers;
  };
  static FadeState& State() { return eng::ProcessState::Get<FadeState>(); }

  float multiplier = 0;
  float alpha = 0;
  Action callback;
  eng::RoutineHandle handle;
};

std::list<IFadeCallbackReceiver*>& ServiceFade::receivers() { return FadeJob::State().receivers; }

void ServiceFade::AgentAwake() {
  fade_group = gameObject()->GetComponent<eng::CanvasGroup>();
  if (!fade_group) fade_group = gameObject()->AddComponent<eng::CanvasGroup>();
  fade_group->alpha = 0;  // hidden until the first fade
  background = gameObject()->GetComponent<eng::Graphic>();
  // Kept to restore the colour after a fade that asked for another one.
  if (background) default_color = background->color;
  children.clear();
  for (eng::Transform* child : transform().children()) children.emplace_back(child->gameObject());
  gameObject()->SetActive(false);
}

// Returns null if there is no template or it cannot be instantiated, so callers must check.
ServiceFade* ServiceFade::EnsureCurtain() {
  if (ServiceFade* fade = Instance()) return fade;
  if (!eng::Templates::Exists(template_path)) return nullptr;
  eng::GameObject* go = ServiceContainer::InstantiateUI(template_path, true);
  if (!go) return nullptr;
  if (!go->GetComponent<ServiceFade>()) go->AddComponent<ServiceFade>();
  return Instance();
}

void ServiceFade::TellDark() {
  // Walks a copy, so a receiver may add or remove entries during its call without breaking the
  // loop.
  for (IFadeCallbackReceiver* receiver : std::list(receivers())) {
    try {
      receiver->OnScreenBeganToGetDark();
    } catch (...) {
      CatchedException::Log("ServiceFade");
    }
  }
}

void ServiceFade::TellVisible() {
  for (IFadeCallbackReceiver* receiver : std::list(receivers())) {
    try {
      receiver->OnScreenBecameFullyVisible();
    } catch (...) {
      CatchedException::Log("ServiceFade");
    }
  }
}

void ServiceFade::FinishRunningFade() {
  // The slot is emptied before Finish, whose callback may start a new fade and register its own
  // job.
  std::shared_ptr<FadeJob> job = std::move(FadeJob::State().job);
  FadeJob::State().job.reset();
  if (job) job->Finish();
}

// The handle is empty when no routine was started: no curtain, or a duration of 0 or less.
eng::RoutineHandle ServiceFade::FadeScreen(float target_alpha, float duration, Action callback,
                                           eng::Color background_color) {
  ServiceFade* fade = EnsureCurtain();
  if (!fade) {
    if (target_alpha > 0.99f) TellDark();
    if (target_alpha < 0.1f) TellVisible();
    if (callback) callback();
    return {};
  }
  if (FadeJob::State().job) {
    SceneLog::Warning(
        "ServieFade ► The current dimming operation is interrupted to start a new one.");
    FinishRunningFade();
    // The interrupted fade's callback may have destroyed the curtain, so the pointer is fetched
    // again.
    fade = Instance();
    if (!fade) return {};
  }
  // A colour of all zeros selects the curtain's own colour.
  if (fade->background)
    fade->background->color =
        background_color == eng::Color{0, 0, 0, 0} ? fade->default_color : background_color;
  // Darkening is announced at the start of a fade, while visibility is announced only at its end.
  // The curtain was inactive and must be switched on to be seen.
  if (target_alpha > 0.9f) {
    TellDark();
    fade->gameObject()->SetActive(true);
  }
  if (duration > 0) {
    auto job = std::make_shared<FadeJob>(target_alpha, duration, std::move(callback));
    FadeJob::State().job = job;
    // Finish needs this handle to stop the routine.
    job->handle = RoutineRunner::Start(job);
    return job->handle;
  }
  fade->fade_group->alpha = std::clamp(target_alpha, 0.f, 1.f);
  if (target_alpha < 0.01f) {
    fade->gameObject()->SetActive(false);
    TellVisible();
  }
  if (callback) {
    try {
      callback();
    } catch (...) {
      CatchedException::Log("Service Fade Callback");
    }
  }
  return {};
}

// Ends a running fade, callback included, then sets the alpha. It neither switches the curtain on
// or off nor tells the receivers.
void ServiceFade::SetAlpha(float target_alpha) {
  ServiceFade* fade = EnsureCurtain();
  if (!fade) return;
  FinishRunningFade();
  if ((fade = Instance())) fade->fade_group->alpha = std::clamp(target_alpha, 0.f, 1.f);
}

void ServiceFade::ShowLoadingUI() {
  if (ServiceFade* fade = Instance())
    for (auto& child : fade->children)
      if (child) child->SetActive(true);
}

void ServiceFade::HideLoadingUI() {
  if (ServiceFade* fade = Instance())
    for (auto& child : fade->children)
      if (child) child->SetActive(false);
}

// Null and repeated receivers are ignored, so each is told once per event.
void ServiceFade::AddReceiver(IFadeCallbackReceiver* receiver) {
  if (!receiver) return;
  auto& list = receivers();
  if (std::find(list.begin(), list.end(), receiver) == list.end()) list.push_back(receiver);
}

void ServiceFade::RemoveReceiver(IFadeCallbackReceiver* receiver) { receivers().remove(receiver); }

float ServiceFade::alpha() {
  ServiceFade* fade = Instance();
  return fade && fade->fade_group ? fade->fade_group->alpha : 0.f;
}

bool ServiceFade::active() {
  ServiceFade* fade = Instance();
  return fade && fade->gameObject()->activeSelf();
}

bool ServiceFade::fading() { return FadeJob::State().job != nullptr; }

}  // namespace Tesk::SceneManagement
