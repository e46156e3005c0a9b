/*
 * Counts a number up in a text, one unit per `delay`, while the "coins" sound loops. Animation
 * starts the Count routine, which stops the sound at the target and then runs `callAction`, but
 * only for a count that began at 0. With `isAnimation` off, the target is shown at once, with no
 * sound and no callback.
 */
#include "game/gameplay/animations_text.h"

#include <charconv>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "framework/audio/audio_controller_base.h"

using Tesk::Audio::AudioControllerBase;

namespace {
constexpr const char* kCoinsSound = "coins";
}

void AnimationsText::Awake() { txt = GetComponent<eng::Text>(); }

void AnimationsText::OnDisable() {
  // Disabling in the middle of a count would otherwise leave the looped sound playing.
  if (routine_) StopCoinsSound();
}

void AnimationsText::Show(int shown) {
  if (!txt) return;
  char buf[16];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, shown);
  txt->text.assign(buf, ec == std::errc() ? size_t(end - buf) : 0);
}

void AnimationsText::StopCoinsSound() {
  if (AudioControllerBase::IsSoundPlaying(kCoinsSound)) AudioControllerBase::StopSound(kCoinsSound);
}

void AnimationsText::Animation(int startValue, int target) {
  if (!isAnimation) {
    Show(target);
    return;
  }
  value = startValue;
  isCallAction = startValue == 0;
  eng::log::Info("Animation: " + std::to_string(target) + " > " + std::to_string(startValue));
  // A count still running is stopped first, since two routines would both advance `value`.
  if (routine_) StopRoutine(routine_);
  Show(value);
  routine_ = StartRoutine(Count(target));
  if (auto clip = AudioControllerBase::GetSound(kCoinsSound))
    AudioControllerBase::Play(std::vector<eng::AudioClipPtr>{clip}).Group(0).Loop(true).Start();
}

eng::Routine AnimationsText::Count(int target) {
  while (value < target) {
    ++value;
    Show(value);
    co_await eng::WaitSeconds{delay};
  }
  StopCoinsSound();
  if (callAction && isCallAction) callAction();
}
