/*
 * Runs the rating dialog: whether it may appear, what an answer means and who hears that it
 * closed. State is created on first use; it loads three stored counters and subscribes to the
 * star, rate and close buttons. A star click records the choice, and a positive one starts a
 * delayed review. The rate and close clicks count the answer once, then OnReviewCompleted hides
 * the dialog and calls the close handlers. The counters limit later showings, and hiding a visible
 * dialog starts the waiting interval.
 */
#include "framework/platform_services/rate_me_module.h"

#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/process_state.h"
#include "engine/core/templates.h"
#include "engine/core/time.h"
#include "framework/audio/audio_controller_base.h"
#include "framework/audio/playing_sound.h"
#include "framework/core/atomic_handler_list.h"
#include "framework/core/delayed_call_handler.h"
#include "framework/core/next_frame_call.h"
#include "framework/platform_services/in_app_review.h"
#include "framework/platform_services/rate_me_close_button.h"
#include "framework/platform_services/rate_me_rate_button.h"
#include "framework/platform_services/rate_me_star_script.h"
#include "framework/services/framework_dump.h"

namespace Tesk::RateMePlugin {
namespace {

using DialogState = RateMeModule::DialogState;

// A counter as stored; anything but a whole number from 0 counts as none, with a log line.
int ReadCounter(std::string_view key) {
  if (!eng::Prefs::HasKey(key)) return 0;
  // -1 marks a value that could not be used; a stored negative number ends in the same warning.
  int value = -1;
  switch (eng::Prefs::KindOf(key)) {
    case eng::Prefs::Kind::Int:
      value = eng::Prefs::GetInt(key);
      break;
    case eng::Prefs::Kind::Text: {
      const std::string text = eng::Prefs::GetString(key);
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      // The whole text must be a number: "12x" parses as 12 but stops at the x, so it is turned
      // back into -1.
      if (error != std::errc() || end != text.data() + text.size()) value = -1;
      break;
    }
    default:
      break;
  }
  if (value >= 0) return value;
  eng::log::Warning("RateMeModule: the stored " + std::string(key) +
                    " is not a count; counting from 0");
  return 0;
}

// The buttons' events have no listener from here until the first call of S(), which builds this
// object. The counters are read once; afterwards these copies lead and Count writes them back.
struct RateMeState {
  RateMeState()
      : closed(ReadCounter(RateMeModule::closed_key)),
        negative(ReadCounter(RateMeModule::negative_key)),
        positive_count(ReadCounter(RateMeModule::positive_key)) {
    RateButtonScript::OnRateClicked() += &RateMeModule::OnRateButtonClicked;
    CloseButton::OnClose() += &RateMeModule::OnDialogClosed;
    StarScript::OnStarClicked() += &RateMeModule::OnRateStarClicked;
  }

  int closed, negative, positive_count;
  float interval = RateMeModule::default_interval;
  // The time after which the dialog may show again, in unscaled seconds. Hiding sets it to the
  // current time plus the interval.
  float last_time = 0;
  DialogState state = DialogState::Hide;
  Audio::PlayingSoundPtr active_sound;
  eng::RoutineHandle pending_review;
  bool positive = false;
  bool answered = false;  // an answer is being completed: later clicks do not count again
  // Answers count only while the dialog shows and until one is being completed.
  bool Answerable() const { return state != DialogState::Hide && !answered; }
  eng::Handle<eng::GameObject> panel;
  AtomicHandlerList<RateMeModule::CloseHandler> close_handlers;
};
RateMeState& S() { return eng::ProcessState::Get<RateMeState>(); }

float Now() { return eng::Time::unscaledTime(); }

// Adds one, stores it at once and flushes the store on the next frame.
void Count(int& counter, std::string_view key) {
  // Stops at the largest int instead of overflowing, which would store a value that ReadCounter
  // rejects.
  if (counter < INT_MAX) ++counter;
  eng::Prefs::SetInt(key, counter);
  NextFrameCall::SavePrefs();
}

void CancelPendingReview() {
  RateMeState& s = S();
  if (!s.pending_review) return;
  DelayedCallHandler::StopDelayedCall(s.pending_review);
  s.pending_review = {};
}

// Ends an answer. The dialog is hidden before the handlers run, so they find it closed and may
// show it again.
void OnReviewCompleted() {
  RateMeState& s = S();
  s.answered = false;
  RateMeModule::SetDialogueState(DialogState::Hide);
  // Copied before the handlers run: one that shows the dialog again resets s.positive, and the
  // remaining handlers would get the wrong answer.
  const bool positive = s.positive;
  if (auto handlers = s.close_handlers.Snapshot())
    for (const auto& handler : *handlers)
      if (handler) handler(positive);
}

// The stand-alone panel, copied from its template under a holder kept across scenes. The
// holder stays inactive while the copy is made, so that no part of it starts half-built.
eng::GameObject* MakePanel() {
  if (!eng::Templates::Exists(RateMeModule::panel_template)) {
    eng::log::Error("RateMeCanvas not found in Resources/" +
                    std::string(RateMeModule::resourcesFolderName) + " directory.");
    return nullptr;
  }
  eng::GameObject* holder = eng::GameObject::Create("RateMeModule");
  holder->SetActive(false);
  eng::DontDestroyOnLoad(holder);
  eng::Templates::Instantiate(RateMeModule::panel_template, &holder->transform());
  return holder;
}

}  // namespace

// Returns true when the dialog is now shown, so hiding gives false. ignoreInternalDelay skips the
// whole of CanShow: the network check and the counter limits as well as the interval.
bool RateMeModule::ShowDialogue(bool show, bool ignoreInternalDelay, bool load_scene) {
  if (!show) return SetDialogueState(DialogState::Hide);
  if (!ignoreInternalDelay && !CanShow(Now())) return false;
  return SetDialogueState(load_scene ? DialogState::ShowWithScene : DialogState::ShowPanelOnly);
}

bool RateMeModule::IsVisible() { return S().state != DialogState::Hide; }

// One positive answer ends the prompts for good; negative answers and plain closes do so when they
// reach their limits.
bool RateMeModule::IsValidEvaluation() {
  const RateMeState& s = S();
  return s.positive_count == 0 && s.negative < blockDialogAfterNegativeReviewLimit &&
         s.closed < blockDialogAfterCloseLimit;
}

// The stored time starts at 0, so the first dialog does not wait for the interval.
bool RateMeModule::CanShow(float now) {
  return eng::Application::internetReachability() != eng::NetworkReachability::NotReachable &&
         now > S().last_time && IsValidEvaluation();
}

void RateMeModule::SetInterval(float seconds) { S().interval = seconds; }
float RateMeModule::dialogInterval() { return S().interval; }
float RateMeModule::lastDialogTime() { return S().last_time; }
RateMeModule::DialogState RateMeModule::dialogState() { return S().state; }

bool RateMeModule::SetDialogueState(DialogState state) {
  RateMeState& s = S();
  if (state != DialogState::Hide) {
    // A new showing starts without a choice, so an answer from the previous one cannot count as
    // positive.
    s.positive = false;
    if (state == DialogState::ShowPanelOnly) {
      if (!s.panel) s.panel = MakePanel();
      // Without a template there is no panel; the state is left as it was and the caller gets
      // false.
      if (!s.panel) return false;
      s.panel->SetActive(true);
    }
    s.state = state;
    return true;
  }
  // Only hiding a visible dialog moves the time. Hidden at 100 with an interval of 60, it may
  // return after 160, and further Hide calls do not push that back.
  if (s.state != DialogState::Hide) s.last_time = Now() + s.interval;
  PlaySound(false);
  if (s.state == DialogState::ShowPanelOnly && s.panel) s.panel->SetActive(false);
  s.state = DialogState::Hide;
  return false;
}

// What was playing is stopped in both cases, so prompts do not overlap and PlaySound(false) just
// silences.
void RateMeModule::PlaySound(bool play) {
  RateMeState& s = S();
  if (s.active_sound) s.active_sound->Stop();
  s.active_sound = Audio::PlayingSound::Empty();
  if (!play) return;
  // No clip is silence: the prompt's text still asks.
  if (eng::AudioClipPtr clip = GetLocalisedAudio())
    s.active_sound = Audio::AudioControllerBase::Play(std::vector<eng::AudioClipPtr>{clip})
                         .Group(voice_group)
                         .Start();
}

void RateMeModule::RateApplication() { Services::InAppReview::Launch(); }

void RateMeModule::AddCloseHandler(const CloseHandler& handler) { S().close_handlers.Add(handler); }
void RateMeModule::RemoveCloseHandler(const CloseHandler& handler) {
  S().close_handlers.Remove(handler);
}

// A positive star stands as an answer unless something else is clicked within the delay. Another
// star click cancels the pending call: a positive one restarts the delay, a negative one leaves
// the dialog waiting.
void RateMeModule::OnRateStarClicked(bool positive, float) {
  RateMeState& s = S();
  if (!s.Answerable()) return;
  s.positive = positive;
  CancelPendingReview();
  if (positive)
    s.pending_review =
        DelayedCallHandler::DelayedCall(&RateMeModule::OnRateButtonClicked, auto_review_delay);
}

void RateMeModule::OnRateButtonClicked() {
  RateMeState& s = S();
  CancelPendingReview();
  if (!s.Answerable()) return;
  // Set before completing, because OnReviewCompleted clears it. Set afterwards it would stay true
  // and block the answers of the next dialog.
  s.answered = true;
  if (s.positive) {
    Count(s.positive_count, positive_key);
    // The positive answer is counted before the review opens, and the dialog stays up until the
    // review reports back; clicks in between are ignored.
    Services::InAppReview::Launch(&OnReviewCompleted);
  } else {
    Count(s.negative, negative_key);
    OnReviewCompleted();
  }
}

// Closing after a positive star goes the way of the rate button and is not counted as a close.
// After a negative star, or none, it counts as closed.
void RateMeModule::OnDialogClosed() {
  RateMeState& s = S();
  if (s.positive) return OnRateButtonClicked();
  if (!s.Answerable()) return;
  s.answered = true;
  Count(s.closed, closed_key);
  OnReviewCompleted();
}

int RateMeModule::countOfCloseDialog() { return S().closed; }
int RateMeModule::countOfNegativeReview() { return S().negative; }
int RateMeModule::countOfPositiveReview() { return S().positive_count; }
bool RateMeModule::positive() { return S().positive; }
void RateMeModule::set_positive(bool positive) { S().positive = positive; }
eng::GameObject* RateMeModule::panel() { return S().panel.get(); }

nlohmann::json RateMeModule::Dump() {
  return {{"valid", IsValidEvaluation()},
          {"closed", countOfCloseDialog()},
          {"negative", countOfNegativeReview()},
          {"positive", countOfPositiveReview()},
          {"shown", IsVisible()}};
}

void RateMeModule::AddDumpPart() { AddFrameworkDumpPart("rate_me", &RateMeModule::Dump); }

}  // namespace Tesk::RateMePlugin
