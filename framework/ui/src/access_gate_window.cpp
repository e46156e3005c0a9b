/*
 * Builds a digit-code gate on its own canvas and judges the typed code against an expected one.
 * The constructor lays out the field, buttons and lock notice; Enter, Return and
 * CheckValidPassword all lead to the same check, which either counts a miss, starts a timed lock
 * or calls the success handlers. Widgets and handlers live in a Shared block that the callbacks
 * hold weakly, so an AccessGateWindow must stay alive for its buttons to act. Misses and locks are
 * kept apart from the windows, so closing and reopening the gate does not reset them.
 */
#include "framework/ui/access_gate_window.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/delayed_call_handler.h"
#include "framework/core/tesk_settings.h"
#include "framework/localization/localization_manager.h"

namespace Tesk {
namespace {

constexpr size_t kMinCodeLength = 4;
constexpr size_t kMaxCodeLength = 8;

struct Misses {
  int misses = 0;
  int locks = 0;
  // The start value lies before any running time, so a fresh process is not locked.
  float locked_until = -1;  // unscaled time
  bool bad_code_logged = false;
};
Misses& M() { return eng::ProcessState::Get<Misses>(); }

// Tests the expected code, not the typed one: "1234" passes, "123" and "12a4" do not.
bool ValidCode(std::string_view code) {
  return code.size() >= kMinCodeLength && code.size() <= kMaxCodeLength &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Zero or negative means no lock is running.
float LockRemaining() { return M().locked_until - eng::Time::unscaledTime(); }

}  // namespace

struct AccessGateWindow::Shared {
  AtomicHandlerList<SuccessHandler> handlers;
  std::string target;
  std::optional<std::string> cancel_scene;
  bool destroy_on_success = true;
  eng::Handle<eng::GameObject> canvas;
  eng::Handle<eng::InputField> field;
  eng::Handle<eng::Button> enter;
  eng::Handle<eng::Text> lock_notice;
  eng::RoutineHandle unlock_call;

  // Stops the pending unlock first, so it does not fire for a gate that is gone. A second call
  // finds no canvas once the object is destroyed.
  void Close() {
    DelayedCallHandler::StopDelayedCall(unlock_call);
    if (eng::GameObject* go = canvas.get()) {
      go->SetActive(false);  // off the screen now, gone at the end of the frame
      eng::Destroy(go);
    }
  }

  // Shows the lock and keeps the field and Enter shut until it ends.
  void ShowLock(bool on) {
    if (eng::Text* notice = lock_notice.get()) notice->gameObject()->SetActive(on);
    if (eng::InputField* f = field.get()) f->set_interactable(!on);
    if (eng::Button* b = enter.get()) b->set_interactable(!on);
    if (!on) return;
    // Held weakly, so a waiting unlock does not keep a dropped gate alive.
    std::weak_ptr<Shared> self = weak_self;
    unlock_call = DelayedCallHandler::DelayedCall(
        [self] {
          if (auto s = self.lock()) s->ShowLock(false);
        },
        std::max(LockRemaining(), 0.f), false);
  }

  void Check() {
    Misses& m = M();
    // Repeated here because a check can also come from code, past the disabled Enter button.
    if (LockRemaining() > 0) return;
    eng::InputField* f = field.get();
    if (!f) return;
    // An unusable expected code ends the check before anything is compared, and the attempt is not
    // counted as a miss.
    if (!ValidCode(target)) {
      if (!m.bad_code_logged)
        eng::log::Warning(
            "Access gate: the expected code is not 4 to 8 digits; the gate stays shut");
      m.bad_code_logged = true;
      return;
    }
    if (f->text() != target) {
      if (++m.misses < kMissesBeforeLock) return;
      m.misses = 0;
      // Each lock lasts twice as long as the one before: 1, 2, then 4 times kFirstLockSeconds. A
      // correct code clears the misses but not the lock count, so the doubling goes on.
      m.locked_until = eng::Time::unscaledTime() + kFirstLockSeconds * std::exp2(float(m.locks));
      ++m.locks;
      f->set_text("");
      ShowLock(true);
      return;
    }
    m.misses = 0;
    auto list = handlers.Snapshot();
    // With no handler to call, a correct code leaves the gate open.
    if (!list || list->empty()) return;
    // Closes before the handlers run, so they start with the gate already off the screen. The
    // handlers get the cancel scene's name, or an empty string without one.
    if (destroy_on_success) Close();
    std::string argument = cancel_scene.value_or(std::string());
    for (const SuccessHandler& handler : *list) handler(argument);
  }

  void Cancel() {
    if (!cancel_scene || cancel_scene->empty()) {
      Close();
      return;
    }
    // Straight to the scene with the engine, no transition: the open scenes and the gate go
    // with it. Loaded over the next frames, since this runs inside the click on the gate.
    DelayedCallHandler::StopDelayedCall(unlock_call);
    // If the load cannot be started, the gate just closes.
    if (!eng::SceneManager::LoadSceneAsync(*cancel_scene)) Close();
  }

  // Set by the constructor before the first ShowLock; if it were empty, the timed unlock would do
  // nothing.
  std::weak_ptr<Shared> weak_self;
};

AccessGateWindow::AccessGateWindow(std::string password, SuccessHandler OnSuccess,
                                   std::optional<std::string> sceneOnCancel,
                                   bool destroyWindowOnSuccses)
    : CanvasConstructor("AccessGate", CreateSimpleCanvas()), shared_(std::make_shared<Shared>()) {
  Shared& s = *shared_;
  s.weak_self = shared_;
  // The canvas made for this gate, so closing removes the whole screen and not just the column.
  s.canvas = baseTran->transform().parent()->gameObject();
  if (OnSuccess) s.handlers.Add(OnSuccess);
  s.cancel_scene = std::move(sceneOnCancel);
  s.target = std::move(password);
  s.destroy_on_success = destroyWindowOnSuccses;

  // With a zero size delta the column fills its anchors exactly: 60% of the canvas width and 40%
  // of its height.
  baseTran->SetAnchors({0.2f, 0.25f}, {0.8f, 0.65f});
  baseTran->set_sizeDelta({0, 0});
  auto* column = baseObject->AddComponent<eng::VerticalLayoutGroup>();
  column->spacing = 10;

  eng::InputField* field = AddInputField(&baseObject->transform());
  field->contentType = eng::ContentType::Pin;
  field->characterLimit = int(kMaxCodeLength);
  field->gameObject()->set_name("CodeField");  // the names scripts press them by
  s.field = field;

  std::weak_ptr<Shared> weak = shared_;
  // Return on the keyboard is the Enter button.
  field->onSubmit.Add([weak](const std::string&) {
    if (auto p = weak.lock()) p->Check();
  });
  s.enter = AddButton(&baseObject->transform(),
                      LocalizationManager::GetString("gate_enter", "Enter"), [weak] {
                        if (auto p = weak.lock()) p->Check();
                      });
  s.enter->gameObject()->set_name("EnterButton");
  AddButton(&baseObject->transform(), LocalizationManager::GetString("button_cancel", "Cancel"),
            [weak] {
              if (auto p = weak.lock()) p->Cancel();
            })
      ->gameObject()
      ->set_name("CancelButton");
  eng::Text* notice = AddText(&baseObject->transform(), eng::Vec2{0, 0}, eng::Vec2{1, 1});
  notice->text =
      LocalizationManager::GetString("gate_locked", "Too many wrong codes. Wait a little.");
  notice->color = eng::Color(1, 0.45f, 0.4f, 1);  // reads on the dark screen behind
  s.lock_notice = notice;
  // A gate opened again during a lock shows what is left of it.
  s.ShowLock(LockRemaining() > 0);
}

AccessGateWindow AccessGateWindow::HiddenMenuGate(SuccessHandler OnSuccess,
                                                  std::optional<std::string> sceneOnCancel) {
  return AccessGateWindow(TeskSettings::hiddenMenuCode(), std::move(OnSuccess),
                          std::move(sceneOnCancel));
}

AtomicHandlerList<AccessGateWindow::SuccessHandler>& AccessGateWindow::OnSuccess() {
  return shared_->handlers;
}

eng::InputField* AccessGateWindow::passwordInput() const { return shared_->field.get(); }

void AccessGateWindow::CheckValidPassword() { shared_->Check(); }

void AccessGateWindow::CancelGate() { shared_->Cancel(); }

void AccessGateWindow::DestroyWindow() { shared_->Close(); }

bool AccessGateWindow::Locked() { return LockRemaining() > 0; }

}  // namespace Tesk
