/*
 * Plays the states of an AnimatorController by putting frames of the current state's clip into the
 * SpriteRenderer on the same object. Each LateUpdate with a positive delta runs one Step: the
 * state's time moves on, the clip events it crossed are delivered, at most one transition is
 * taken, and the frame for the resulting time is shown. Enter starts every state, whether it comes
 * from a new controller, Play or a transition, and counts the entry. Deliver compares that count
 * to learn that a handler changed the state, which ends the step early.
 */
#include "engine/render/animator.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"

namespace eng {
namespace {
// Seconds when added to event times, but a fraction of the clip when compared with an exit time:
// 0.99995 already passes an exitTime of 1.
constexpr float kTimeSlack = 1e-4f;
// Bounds the work when a long step meets a very short looping clip; events of passes beyond the
// cap are dropped.
constexpr int kMostPassesAStep = 64;
}  // namespace

void Animator::Awake() { target_ = GetComponent<SpriteRenderer>(); }

// values_ gets one slot per parameter here, at the same index, and is not resized later, so the
// controller's parameters must all be added before this call. A null controller, or one without
// states, leaves no current state.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  values_.clear();
  state_ = -1;
  if (!controller_) return;
  for (const auto& p : controller_->parameters()) values_.push_back(p.defaultValue ? 1 : 0);
  if (controller_->defaultState() >= 0) Enter(controller_->defaultState(), 0);
}

const AnimatorController::State* Animator::CurrentState() const {
  return controller_ && state_ >= 0 ? &controller_->states()[size_t(state_)] : nullptr;
}

// A parameter of the other type counts as missing: SetBool on a trigger warns and changes nothing.
int Animator::FindParameter(std::string_view name, AnimatorParameterType type,
                            const char* call) const {
  int index = controller_ ? controller_->ParameterIndex(name) : -1;
  if (index >= 0 && controller_->parameters()[size_t(index)].type == type) return index;
  log::Warning(std::string("Animator.") + call + " on '" + gameObject()->name() +
               "': no parameter '" + std::string(name) + "' of that type");
  return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (int i = FindParameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
    values_[size_t(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  int i = FindParameter(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && values_[size_t(i)];
}

// Stays set until a transition with it as a condition is taken or ResetTrigger clears it; setting
// it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
  if (int i = FindParameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
    values_[size_t(i)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  if (int i = FindParameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
    values_[size_t(i)] = 0;
}

void Animator::Play(std::string_view state, float normalized_time) {
  int index = controller_ ? controller_->StateIndex(state) : -1;
  if (index < 0) {
    log::Warning("Animator.Play on '" + gameObject()->name() + "': no state named '" +
                 std::string(state) + "'");
    return;
  }
  Enter(index, normalized_time);
}

std::string_view Animator::currentStateName() const {
  const auto* s = CurrentState();
  return s ? std::string_view(s->name) : std::string_view();
}

bool Animator::IsInState(std::string_view state) const {
  return CurrentState() && currentStateName() == state;
}

// Counts passes on a looping clip, so two and a half passes give 2.5. A state with no clip or an
// empty one reports 1, which lets exit times up to 1 pass at once.
float Animator::normalizedTime() const {
  const auto* s = CurrentState();
  if (!s) return 0;
  float length = s->clip ? s->clip->length() : 0;
  return length > 0 ? float(state_time_ / length) : 1;
}

int Animator::currentFrame() const {
  const auto* s = CurrentState();
  return s && s->clip ? s->clip->FrameAt(ClipTime()) : -1;
}

// Seconds into the current pass.
float Animator::ClipTime() const {
  // Needs a current state; callers check first. Looping, 1.2 s into a 0.5 s clip gives 0.2;
  // otherwise the time runs on past the end and FrameAt holds the last frame.
  const AnimationClip* clip = CurrentState()->clip.get();
  float length = clip ? clip->length() : 0;
  if (!clip || !clip->loop || length <= 0) return float(state_time_);
  return float(std::fmod(state_time_, double(length)));
}

void Animator::Enter(int state, float normalized_time) {
  state_ = state;
  const auto* s = CurrentState();
  float length = s->clip ? s->clip->length() : 0;
  state_time_ = entered_at_ = double(std::max(normalized_time, 0.f)) * length;
  // Counted even when the same state is entered again, so a handler that restarts its own state is
  // noticed too.
  ++entries_;
  ShowFrame();
}

void Animator::LateUpdate() {
  float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                            : Time::deltaTime();
  if (dt > 0) Step(dt);
}

void Animator::Step(float seconds) {
  if (!CurrentState()) return;
  // Handlers may replace the controller: this one lives until the step is over.
  std::shared_ptr<const AnimatorController> keep = controller_;
  // At zero or negative speed the time stands still and no events fire, yet transitions are still
  // tried.
  float advance = seconds * speed * CurrentState()->speed;
  if (advance > 0) {
    double from = state_time_;
    state_time_ += advance;
    // The animator may have been destroyed by the handler, so nothing of it is touched after a
    // false.
    if (!FireEvents(from, state_time_)) return;
  }
  TakeTransition();
  ShowFrame();
}

// Events whose time the playback crossed, [from, to), pass by pass; false when a handler
// changed the state (or the animator), which then ends the step. Both ends move a hair
// later, as frame times add up short, except where the state began.
bool Animator::FireEvents(double from, double to) {
  const AnimationClip* clip = CurrentState()->clip.get();
  if (!clip || clip->events.empty()) return true;
  // The entry time itself stays unshifted so that an event exactly there fires. Later windows
  // start where the last one ended, slack included, so they neither overlap nor leave a gap.
  if (from > entered_at_) from += kTimeSlack;
  to += kTimeSlack;
  double length = clip->length();
  if (!clip->loop || length <= 0) {
    if (from >= length) return true;
    // The next step returns above once the end is passed, so an event exactly at the clip's end
    // has to go out now.
    bool reached_end = to >= length;
    for (const AnimationEvent& e : clip->events)
      if (e.time >= from && (e.time < to || (reached_end && e.time <= length)))
        if (!Deliver(e)) return false;
    return true;
  }
  // With a 0.5 s clip, going from 0.4 to 0.6 visits passes 0 and 1, and an event at time 0 fires
  // for pass 1 at 0.5.
  int first = int(std::floor(from / length));
  int last = std::min(int(std::floor(to / length)), first + kMostPassesAStep);
  for (int pass = first; pass <= last; ++pass) {
    double start = pass * length;
    for (const AnimationEvent& e : clip->events) {
      double at = start + e.time;
      if (e.time <= length && at >= from && at < to)
        if (!Deliver(e)) return false;
    }
  }
  return true;
}

bool Animator::Deliver(const AnimationEvent& event) {
  Handle<Animator> self(this);
  uint32_t entries = entries_;
  const AnimatorController* controller = controller_.get();
  // The handle is tested first, as the other two comparisons read members of an animator that may
  // be gone.
  auto unchanged = [&] { return self && entries_ == entries && controller_.get() == controller; };
  if (onEvent) World::Guard("AnimationEvent", [&] { onEvent(event); });
  if (!unchanged()) return false;
  GameObject* go = gameObject();
  // Goes by index and rereads the size, because a receiver may add components and so move the
  // list's storage.
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    auto* receiver = dynamic_cast<AnimationEventReceiver*>(c);
    if (!receiver || !c->isActiveAndEnabled() || c->destroyed()) continue;
    World::Guard("AnimationEvent", [&] { receiver->OnAnimationEvent(event); });
    if (!unchanged()) return false;
  }
  return true;
}

void Animator::TakeTransition() {
  for (const auto& t : controller_->transitions()) {
    if (t.from != AnimatorController::kAnyState && t.from != state_) continue;
    if (t.from == AnimatorController::kAnyState && t.to == state_ && !t.canTransitionToSelf)
      continue;
    // A negative exitTime means there is none, and only the conditions decide.
    if (t.exitTime >= 0 && normalizedTime() + kTimeSlack < t.exitTime) continue;
    bool holds = true;
    for (const auto& c : t.conditions) {
      bool is_trigger =
          controller_->parameters()[size_t(c.parameter)].type == AnimatorParameterType::Trigger;
      bool value = values_[size_t(c.parameter)] != 0;
      // A trigger only has to be set; the condition's value is ignored for it.
      if (is_trigger ? !value : value != c.value) holds = false;
    }
    if (!holds) continue;
    // Triggers are used up only by the transition taken, so one that fails on another condition
    // leaves them set for later steps.
    for (const auto& c : t.conditions)
      if (controller_->parameters()[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
        values_[size_t(c.parameter)] = 0;
    Enter(t.to, 0);
    return;
  }
}

void Animator::ShowFrame() {
  const auto* s = CurrentState();
  if (!s || !s->clip || s->clip->frames.empty()) return;
  // Looked up again while there is none, so a renderer added after Awake is still found.
  if (!target_) target_ = GetComponent<SpriteRenderer>();
  if (SpriteRenderer* r = target_.get())
    r->sprite = s->clip->frames[size_t(s->clip->FrameAt(ClipTime()))];
}

}  // namespace eng
